// A first session in a phone's browser, all by touch: the tutorial to its end, the menu, the cottage
// opened from its card, a pinch that zooms and the browser's back navigation that leaves the zoom,
// every part of the cottage onto the building, and back in the menu with the cottage done. The
// parts' clicks reach the page's sound. Also the page in Thai.
const test = require("node:test");
const assert = require("node:assert");
const { Phone, openBrowser, GamePage, inLevel } = require("./page");

const url = process.env.VELMORA_WEB_URL;
const sound = (game) => game.page.evaluate(() => window.velmoraSound());

async function withGame(address, play) {
  assert.ok(url, "VELMORA_WEB_URL names the served page (tools/web/test sets it)");
  const browser = await openBrowser();
  let game;
  try {
    game = await GamePage.open(await browser.newContext(Phone), address);
    await play(game);
  } catch (error) {
    if (process.env.VELMORA_WEB_LOG && game) console.log(game.logs.join("\n"));
    throw error;
  } finally {
    await browser.close();
  }
}

/// The tutorial's guided steps (its first part, the tray slid to its end, its last part), then
/// its other parts.
async function playTutorial(game) {
  const state = await game.until(inLevel, "the tutorial level");
  const ids = state.ids;
  assert.strictEqual(ids.length, 4, "the tutorial has four parts");
  await game.page.waitForTimeout(1500);  // the level's intro settles
  await game.playPart(ids[0]);

  const row = await game.where("part", ids[1]);
  const width = await game.page.evaluate(() => innerWidth);
  await game.drag({ x: width * 0.92, y: row.y }, [{ x: width * 0.25, y: row.y }], 10);
  await game.page.waitForTimeout(1500);

  for (const id of [ids[3], ids[1], ids[2]]) await game.playPart(id);
  const done = await game.until((s) => s.complete, "the tutorial building complete", 10000);
  assert.deepStrictEqual([...done.placed].sort(), [...ids].sort());
}

test("a first session by touch: the tutorial, the menu, the cottage with a pinch and the back navigation",
     { timeout: 600000 }, async () => {
  await withGame(url, async (game) => {
    assert.ok(await game.throughStartUp(), "the consent window was shown and accepted");
    await playTutorial(game);
    const heard = await sound(game);
    assert.strictEqual(heard.state, "running", "the page's sound plays after the first touches");
    assert.ok(heard.heard > 0, "the parts' clicks reached the speakers");

    let menu = await game.throughLevelEnd();
    const cottage = () => menu.worlds.find((w) => w.iD === "cottage");
    assert.ok(cottage() && cottage().unlocked && !cottage().completed, JSON.stringify(cottage()));
    const coins = menu.wallet.coin;
    await game.picture("web-menu.png");

    let level = await game.openWorld("cottage");
    assert.strictEqual(level.scene, "Cottage");
    assert.deepStrictEqual(level.placed, []);
    const ids = level.ids;
    await game.page.waitForTimeout(1000);

    // A pinch zooms in: the level's interface goes while the player looks closely.
    await game.pinch(2.5);
    await game.until((s) => !s.buttons.includes("Zoom"), "the zoomed view (interface hidden)", 10000);
    // The browser's back navigation is the back key: the zoom ends, the page and the level stay.
    await game.page.goBack({ waitUntil: "commit" }).catch(() => {});
    level = await game.until((s) => s.buttons.includes("Zoom"), "the normal view after the back navigation", 10000);
    assert.strictEqual(level.scene, "Cottage");
    assert.strictEqual(await game.page.evaluate(() => window.velmoraReady), true, "the page was not left");

    const half = Math.ceil(ids.length / 2);
    for (const id of ids.slice(0, half)) await game.playPart(id);
    level = await game.state();
    assert.strictEqual(level.counter, `${half}/${ids.length}`);
    await game.picture("web-mid-build.png");
    for (const id of ids.slice(half)) await game.playPart(id);
    level = await game.until((s) => s.complete, "the cottage complete", 10000);
    assert.strictEqual(level.placed.length, ids.length);

    menu = await game.throughLevelEnd();
    assert.ok(cottage().completed, "the menu shows the cottage done");
    assert.ok(menu.wallet.coin > coins, `the cottage paid its coins (${coins} before, ${menu.wallet.coin} after)`);
  });
});

// ?language=NAME is the desktop's --language and ?world=ID its --world. With pictures asked for,
// the cottage is played to its end in Thai, as the desktop's cottage-finished-thai.png shows it.
test("the page in Thai: the stored choice opens the level in Thai", { timeout: 240000 }, async () => {
  await withGame(`${url}?world=cottage&language=Thai`, async (game) => {
    const state = await game.until((s) => inLevel(s) && s.buttons.includes("Back"), "the cottage level");
    assert.strictEqual(state.language, "Thai");
    assert.strictEqual(state.scene, "Cottage");
    if (!process.env.VELMORA_WEB_SCREENSHOTS) return;
    await game.page.waitForTimeout(1500);
    for (const id of state.ids) await game.playPart(id);
    await game.until((s) => s.complete, "the cottage complete", 10000);
    await game.page.waitForTimeout(4000);
    await game.picture("web-thai.png");
  });
});
