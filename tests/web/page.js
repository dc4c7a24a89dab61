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
    page.on("pageerror", (error) => this.logs.push(`pageerror: ${error.message}${process.env.VELMORA_WEB_LOG ? `\n${error.stack}` : ""}`));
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

  move(kind, what) { return this.page.evaluate(([k, w]) => window.velmoraMove(k, w), [kind, what]); }

  /// Brings a part onto its spot with the moves a player's finger makes (the game plans them):
  /// its tab, quarter turns of the building, the tray slid until the thumbnail shows, the drag.
  /// Done once the save holds the part.
  async playPart(id) {
    let turns = 0, scrolls = 0;
    for (let step = 0; step < 16; ++step) {
      const move = await this.move("part", `${id} ${turns} ${scrolls}`);
      if (!move) throw new Error(`part ${id} has no thumbnail in the tray`);
      const { from, to } = move;
      if (move.kind === "tab") {
        await this.page.touchscreen.tap(from.x, from.y);
        await this.page.waitForTimeout(300);
      } else if (move.kind === "swipe") {
        const facing = (await this.state()).facing;
        await this.drag(from, [to], 5);
        await this.until((s) => s.facing !== facing, "the building's quarter turn", 5000).catch(() => {});
        await this.page.waitForTimeout(400);
        turns += 1;
      } else if (move.kind === "scroll") {
        await this.drag(from, [{ x: from.x + (to.x - from.x) / 4, y: from.y }, to], 4);
        await this.page.waitForTimeout(800);
        scrolls += 1;
      } else {
        await this.drag(from, [{ x: from.x, y: from.y - 40 }, to], 6);
        const placed = await this.until((s) => s.placed.includes(id), `part ${id} placed`, 6000).catch(() => null);
        if (placed) return placed;
        scrolls = 0;  // a drag that missed: plan again from where the tray is now
      }
    }
    throw new Error(`part ${id} could not be placed; state: ${JSON.stringify(await this.state()).slice(0, 400)}`);
  }

  /// Opens a world from the menu as a player does: the 'MyWorld' tab, the world's age, the list
  /// dragged to its card, the card tapped. Done when the level has started.
  async openWorld(id) {
    for (let step = 0; step < 16; ++step) {
      const state = await this.state();
      if (state.scene !== "Menu") break;
      const move = await this.move("world", id);
      if (!move) throw new Error(`no world ${id} in the menu`);
      if (move.kind === "drag") {
        await this.drag(move.from, [move.to], 6);
        await this.page.waitForTimeout(1000);
      } else {
        await this.page.touchscreen.tap(move.from.x, move.from.y);
        await this.page.waitForTimeout(move.kind === "card" ? 1500 : 600);
      }
    }
    return this.until((s) => Array.isArray(s.ids) && s.ids.length > 0 && s.buttons.includes("Back"), `the level of ${id}`);
  }

  /// Two fingers on the middle of the page spread apart (or pinched together for a factor below 1).
  async pinch(factor = 2, steps = 8) {
    const box = await this.page.evaluate(() => ({ x: innerWidth / 2, y: innerHeight / 2 }));
    const gap = (d) => [{ x: box.x - d, y: box.y, id: 1 }, { x: box.x + d, y: box.y, id: 2 }];
    const start = 40;
    await this.touch("touchStart", gap(start));
    for (let i = 1; i <= steps; ++i) {
      await this.touch("touchMove", gap(start * (1 + (factor - 1) * i / steps)));
      await this.page.waitForTimeout(30);
    }
    await this.touch("touchEnd", []);
  }

  /// Taps through the start-up scene as a player does (the house ad's "Close", the consent's
  /// "Accept") until a level is shown; whether the consent window was among them.
  async throughStartUp() {
    let accepted = false;
    for (let step = 0; step < 6; ++step) {
      const state = await this.until((s) => inLevel(s) || s.buttons.includes("Accept") || s.buttons.includes("Close"),
                                     "the consent window, the house ad or a level");
      if (inLevel(state) && !state.buttons.includes("Close")) return accepted;
      const button = state.buttons.includes("Close") ? "Close" : "Accept";
      accepted = accepted || button === "Accept";
      await this.tapNode(button);
      await this.page.waitForTimeout(500);
    }
    return accepted;
  }

  /// From a finished level to the menu: the end-of-level panels answered as a player in a hurry
  /// answers them (the building lit up, the coins claimed, no share, no rating). The first light-up
  /// is free; a later one plays a video, closed once its countdown has run.
  async throughLevelEnd() {
    const answers = ["Claim", "Close", "NoThanks", "Later", "OK", "LightItUp"];
    const end = Date.now() + 90000;
    for (;;) {
      const state = await this.state();
      if (state.scene === "Menu" && state.worlds) return state;
      if (Date.now() > end) throw new Error(`the level did not end in the menu; state: ${JSON.stringify(state).slice(0, 500)}`);
      const answer = answers.find((name) => state.buttons && state.buttons.includes(name));
      // The video's "Close" is a cancel until its countdown has run.
      if (answer === "Close" && state.buttons.includes("Picture")) await this.page.waitForTimeout(AdSeconds * 1000);
      if (answer) await this.tapNode(answer).catch(() => {});
      await this.page.waitForTimeout(answer ? 800 : 300);
    }
  }

  /// A picture of the page into the screenshot folder, when one is asked for (tools/web/test
  /// --screenshots sets VELMORA_WEB_SCREENSHOTS).
  async picture(name) {
    const folder = process.env.VELMORA_WEB_SCREENSHOTS;
    if (folder) await this.page.screenshot({ path: require("node:path").join(folder, name) });
  }
}

/// How long the page's local advertisements run before "Close" ends them (the game's default).
const AdSeconds = 5.5;

/// A level is shown (not the start-up scene).
const inLevel = (s) => Array.isArray(s.ids) && s.ids.length > 0 && s.scene !== "Loading";

module.exports = { Phone, openBrowser, GamePage, inLevel };
