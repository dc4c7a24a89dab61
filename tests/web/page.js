// The page under test: headless Chromium in a phone's viewport (touch on, device scale 2), driven
// through playwright-core. Touches go through the browser's own input pipeline (CDP), so the game
// sees them exactly as a phone's.
const { chromium } = require("playwright-core");

const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

async function openBrowser() {
  return chromium.launch({
    executablePath: process.env.VELMORA_CHROMIUM || "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--no-first-run",
           "--disable-component-update", "--disable-sync"],
  });
}

class GamePage {
  constructor(page) {
    this.page = page;
    this.logs = [];
    page.on("console", (message) => this.logs.push(message.text()));
    page.on("pageerror", (error) => this.logs.push(`pageerror: ${error.message}`));
  }

  static async open(context, url) {
    const page = new GamePage(await context.newPage());
    page.cdp = await context.newCDPSession(page.page);
    await page.page.goto(url);
    await page.page.waitForFunction(() => window.velmoraReady === true, null, { timeout: 60000 });
    return page;
  }

  state() { return this.page.evaluate(() => window.velmoraState()); }
  where(kind, what) { return this.page.evaluate(([k, w]) => window.velmoraWhere(k, w), [kind, what]); }

  /// Waits until the state line satisfies the test (a function of the parsed state).
  async until(test, what, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const state = await this.state();
      if (test(state)) return state;
      if (Date.now() > end) throw new Error(`still waiting for ${what}; state: ${JSON.stringify(state).slice(0, 500)}`);
      await this.page.waitForTimeout(100);
    }
  }

  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })),
    });
  }

  /// A finger down at `from`, moved through `path` over a few frames each, then lifted.
  async drag(from, path, stepsEach = 8) {
    await this.touch("touchStart", [from]);
    let at = from;
    for (const to of path) {
      for (let i = 1; i <= stepsEach; ++i) {
        const p = { x: at.x + (to.x - at.x) * i / stepsEach, y: at.y + (to.y - at.y) * i / stepsEach };
        await this.touch("touchMove", [p]);
        await this.page.waitForTimeout(16);
      }
      at = to;
    }
    await this.touch("touchEnd", []);
  }

  async tapNode(name) {
    const at = await this.where("node", name);
    if (!at) throw new Error(`nothing called ${name} on the page`);
    await this.page.touchscreen.tap(at.x, at.y);
  }

  /// Drags a part from its tray thumbnail onto its spot as a player does: up off the tray first
  /// (so it counts as a drag, not a scroll), then over to the spot.
  async dragPart(id) {
    const from = await this.where("part", id);
    const to = await this.where("spot", id);
    if (!from || !to) throw new Error(`part ${id} is not in the tray or has no spot`);
    await this.drag(from, [{ x: from.x, y: from.y - 40 }, to]);
  }
}

module.exports = { Phone, openBrowser, GamePage };
