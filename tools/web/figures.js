// The page's speed figures (tools/web/figures): time to the first frame a player can touch on a
// first launch, and frames per second while the townhouse is played by touch.
const path = require("node:path");
const { Phone, openBrowser, GamePage } = require(path.join(__dirname, "../../tests/web/page"));

const url = process.env.VELMORA_WEB_URL;
const PlaySeconds = 20;

async function firstInteractive(browser) {
  const context = await browser.newContext(Phone);
  const page = await context.newPage();
  await page.goto(url);
  // The first frame with something to tap: the consent window's button on a first launch.
  await page.waitForFunction(() => window.velmoraReady === true && window.velmoraState().buttons?.length > 0,
                             null, { timeout: 60000, polling: 20 });
  const ms = await page.evaluate(() => performance.now());
  await context.close();
  return ms;
}

async function townhouseFps(browser) {
  const context = await browser.newContext(Phone);
  const game = await GamePage.open(context, `${url}?world=townhouse`);
  const state = await game.until((s) => Array.isArray(s.ids) && s.ids.length > 0 && s.buttons.includes("Back"),
                                 "the townhouse level");
  await game.page.waitForTimeout(1500);
  // Every animation frame is one game frame.
  await game.page.evaluate(() => {
    window.framesSeen = 0;
    const count = () => { window.framesSeen += 1; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const start = Date.now();
  let placed = 0;
  for (const id of state.ids) {
    if (Date.now() - start > PlaySeconds * 1000) break;
    await game.playPart(id).then(() => { placed += 1; }).catch(() => {});
  }
  const seconds = (Date.now() - start) / 1000;
  const frames = await game.page.evaluate(() => window.framesSeen);
  await context.close();
  return { fps: frames / seconds, seconds, placed, parts: state.ids.length };
}

(async () => {
  const browser = await openBrowser();
  try {
    const times = [];
    for (let i = 0; i < 3; ++i) times.push(await firstInteractive(browser));
    const play = await townhouseFps(browser);
    console.log(`| navigation to the first interactive frame (3 first launches) | ${times.map((t) => (t / 1000).toFixed(2)).join(" s, ")} s |`);
    console.log(`| townhouse played by touch, 390 x 844 CSS px at scale 2 | ${play.fps.toFixed(1)} fps over ${play.seconds.toFixed(0)} s (${play.placed} of ${play.parts} parts placed) |`);
  } finally {
    await browser.close();
  }
})().catch((error) => { console.error(error); process.exit(1); });
