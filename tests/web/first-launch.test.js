// The game in a phone's browser: the first launch through consent into the tutorial (the first
// touch starts the sound), a part dragged onto the building with a real touch, and a reload that
// keeps what was stored.
const test = require("node:test");
const assert = require("node:assert");
const { Phone, openBrowser, GamePage, inLevel } = require("./page");

const url = process.env.VELMORA_WEB_URL;
let gameLogs = [];

test("first launch: consent, the tutorial by touch, and a reload keeps the choice", { timeout: 240000 }, async () => {
  assert.ok(url, "VELMORA_WEB_URL names the served page (tools/web/test sets it)");
  const browser = await openBrowser();
  try {
    const context = await browser.newContext(Phone);
    const game = await GamePage.open(context, url);
    gameLogs = game.logs;

    // A phone's browser holds a page's sound until the first gesture; this headless one does not,
    // so the test holds it as a phone would.
    const sound = () => game.page.evaluate(() => window.velmoraSound().state);
    await game.page.evaluate(() => Module.velmoraSound.context.suspend());
    assert.strictEqual(await sound(), "suspended");

    // The start-up scene: the consent window, and the app-open house ad before or after it.
    assert.ok(await game.throughStartUp(), "the consent window was shown and accepted");
    assert.strictEqual(await sound(), "running", "the first touch started the page's sound");

    // The tutorial level, its parts in the tray; the first one goes onto the building by touch.
    let state = await game.until(inLevel, "the tutorial level");
    const tutorial = state.scene;
    const first = state.ids[0];
    await game.page.waitForTimeout(1500);  // the level's intro settles
    await game.dragPart(first);
    state = await game.until((s) => s.placed.includes(first), `part ${first} placed by the touch drag`, 20000);
    assert.ok(state.placed.includes(first));

    // A reload: the data folder comes back from the browser's storage, so no consent window again.
    await game.page.reload();
    await game.page.waitForFunction(() => window.velmoraReady === true, null, { timeout: 60000 });
    assert.ok(!(await game.throughStartUp()), "no consent window after the reload");
    const again = await game.until(inLevel, "the tutorial again");
    assert.strictEqual(again.scene, tutorial);
  } catch (error) {
    if (process.env.VELMORA_WEB_LOG) console.log(gameLogs.join("\n"));
    throw error;
  } finally {
    await browser.close();
  }
});
