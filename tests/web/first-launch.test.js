// The game in a phone's browser: the first launch through consent into the tutorial, a part
// dragged onto the building with a real touch, and a reload that keeps what was stored.
const test = require("node:test");
const assert = require("node:assert");
const { Phone, openBrowser, GamePage } = require("./page");

const url = process.env.VELMORA_WEB_URL;
const inLevel = (s) => Array.isArray(s.ids) && s.ids.length > 0 && s.scene !== "Loading";

/// Taps through the start-up scene as a player does (the house ad's "Close", the consent's
/// "Accept") until a level is shown; whether the consent window was among them.
async function throughStartUp(game) {
  let accepted = false;
  for (let step = 0; step < 6; ++step) {
    const state = await game.until((s) => inLevel(s) || s.buttons.includes("Accept") || s.buttons.includes("Close"),
                                   "the consent window, the house ad or a level");
    if (inLevel(state) && !state.buttons.includes("Close")) return accepted;
    const button = state.buttons.includes("Close") ? "Close" : "Accept";
    accepted = accepted || button === "Accept";
    await game.tapNode(button);
    await game.page.waitForTimeout(500);
  }
  return accepted;
}

let gameLogs = [];

test("first launch: consent, the tutorial by touch, and a reload keeps the choice", { timeout: 240000 }, async () => {
  assert.ok(url, "VELMORA_WEB_URL names the served page (tools/web/test sets it)");
  const browser = await openBrowser();
  try {
    const context = await browser.newContext(Phone);
    const game = await GamePage.open(context, url);
    gameLogs = game.logs;

    // The start-up scene: the consent window, and the app-open house ad before or after it.
    assert.ok(await throughStartUp(game), "the consent window was shown and accepted");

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
    assert.ok(!(await throughStartUp(game)), "no consent window after the reload");
    const again = await game.until(inLevel, "the tutorial again");
    assert.strictEqual(again.scene, tutorial);
  } catch (error) {
    if (process.env.VELMORA_WEB_LOG) console.log(gameLogs.join("\n"));
    throw error;
  } finally {
    await browser.close();
  }
});
