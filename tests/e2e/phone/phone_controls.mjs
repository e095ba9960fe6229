// Plays the phone page's controls view in the system chromium, as several
// phones at once, against the real sketch (through phone-remote) and its
// OSCQuery server.
//
// usage: node phone_controls.mjs <page url with token> <scratch dir> <mode> [OSCQuery port | away line]
//   live   two pages: the controls appear with the namespace's ranges; the
//          background colour set on page 1 shows on page 2 (and, the caller
//          checks, on the sketch's screen: it prints "background set" and
//          waits for <scratch>/background-seen); a slider moved on page 1
//          reaches the sketch and page 2; then it prints "ready for osc" and
//          waits for a colour the caller sends over OSC to show on both.
//   eight  eight pages move eight controls at once; every change reaches the
//          sketch and every page.
//   away   no OSCQuery server (or none asked for): the view says so in one
//          line, starting with the fourth argument, and the touch view still
//          connects.
// Prints one line per step; exits non-zero on the first failure.
import { existsSync } from "node:fs";
import puppeteer from "puppeteer-core";

const [pageUrl, scratch, mode, oscQueryPort] = process.argv.slice(2);
const awayLine = process.argv[5];
const DEADLINE_MS = 15000;
const VIEWPORT = { width: 400, height: 800, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const JITTER = "/param/trail/jitter";
const BACKGROUND = "/param/colour/background";

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

async function pollUntil(what, check) {
  const end = Date.now() + DEADLINE_MS;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const control = (address) => `#controls input[data-address="${address}"]`;
const valueOn = (page, address) => page.$eval(control(address), (e) => e.value);

// The sketch's own value of a parameter, over its OSCQuery server.
async function sketchValue(address) {
  const answer = await fetch(`http://127.0.0.1:${oscQueryPort}${address}?VALUE`);
  return (await answer.json()).VALUE[0];
}

// Sets a control as a finger would leave it: the value, then the event the
// page listens for.
async function setControl(page, address, value) {
  return page.$eval(control(address), (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event("input", { bubbles: true }));
    return e.value;  // as the browser snapped it to the control's step
  }, value);
}

async function openPhone(browser) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  const response = await page.goto(pageUrl);
  if (response.status() !== 200) fail(`the page answered ${response.status()}`);
  await page.click("#start");
  await pollUntil("the page to connect", () => page.$eval("#status", (e) => e.textContent.startsWith("Connected")));
  await page.click("#view");
  return page;
}

const near = (a, b, tolerance) => Math.abs(Number(a) - Number(b)) <= tolerance;

async function live(browser) {
  const phones = [await openPhone(browser), await openPhone(browser)];
  for (const [k, page] of phones.entries()) {
    const jitter = await pollUntil(`page ${k + 1}'s jitter slider`, () =>
      page.$(control(JITTER)).then((e) => e && e.evaluate((i) => ({ type: i.type, min: i.min, max: i.max, value: i.value }))));
    if (jitter.type !== "range" || jitter.min !== "0" || jitter.max !== "100" || jitter.value !== "3") {
      fail(`page ${k + 1}'s jitter control is ${JSON.stringify(jitter)}, not a slider 0..100 at 3`);
    }
    const background = await page.$eval(control(BACKGROUND), (e) => ({ type: e.type, value: e.value }));
    if (background.type !== "color" || background.value !== "#ff6400") {
      fail(`page ${k + 1}'s background control is ${JSON.stringify(background)}`);
    }
    const toggles = await page.$$eval("#controls h3", (hs) => hs.map((h) => h.textContent));
    if (!toggles.includes("/param/colour") || !toggles.includes("/param/trail")) fail(`groups ${toggles}`);
  }
  console.log("controls appeared on both pages with the namespace's ranges");

  await setControl(phones[0], BACKGROUND, "#1e5a3c");
  await pollUntil("page 2 to show page 1's background", async () => (await valueOn(phones[1], BACKGROUND)) === "#1e5a3c");
  console.log("background set");
  await pollUntil("the caller's screenshot of the background", () => existsSync(`${scratch}/background-seen`));

  const set = await setControl(phones[0], JITTER, "42.5");
  await pollUntil("the sketch to take the slider", async () => near(await sketchValue(JITTER), set, 1e-3));
  await pollUntil("page 2's slider to move", async () => near(await valueOn(phones[1], JITTER), set, 1e-3));
  console.log(`slider moved the sketch and page 2: ${set}`);

  console.log("ready for osc");
  for (const [k, page] of phones.entries()) {
    await pollUntil(`page ${k + 1} to show the colour sent over OSC`, async () => (await valueOn(page, BACKGROUND)) === "#0000ff");
  }
  console.log("the colour sent over OSC shows on both pages");
}

async function eight(browser) {
  const phones = [];
  for (let k = 0; k < 8; ++k) phones.push(await openPhone(browser));
  await pollUntil("every page's controls", async () =>
    (await Promise.all(phones.map((p) => p.$(control(JITTER))))).every((e) => e !== null));
  // One control each, all dragged at once: 30 steps from its low end to a
  // quarter of its range (the colour through 30 shades).
  const numeric = await phones[0].$$eval('#controls input[type="range"]', (es) =>
    es.map((e) => ({ address: e.dataset.address, min: Number(e.min), max: Number(e.max) })));
  if (numeric.length < 7) fail(`only ${numeric.length} sliders`);
  const steps = 30;
  const finals = await Promise.all(phones.map(async (page, k) => {
    let last = null;
    for (let s = 1; s <= steps; ++s) {
      if (k === 7) {
        const shade = (s * 8).toString(16).padStart(2, "0");
        last = await setControl(page, BACKGROUND, `#${shade}20${shade}`);
      } else {
        const { address, min, max } = numeric[k];
        last = await setControl(page, address, String(min + ((max - min) / 4) * (s / steps)));
      }
      await new Promise((r) => setTimeout(r, 16));
    }
    return last;
  }));
  const addresses = numeric.slice(0, 7).map((n) => n.address).concat([BACKGROUND]);
  for (const [k, address] of addresses.entries()) {
    const expected = finals[k];
    await pollUntil(`the sketch to take ${address} = ${expected}`, async () => {
      const v = await sketchValue(address);
      return k === 7 ? String(v).startsWith(expected) : near(v, expected, Math.abs(expected) * 1e-6 + 1e-3);
    });
    for (const [p, page] of phones.entries()) {
      await pollUntil(`page ${p + 1} to show ${address} = ${expected}`, async () => {
        const shown = await valueOn(page, address);
        return k === 7 ? shown === expected : near(shown, expected, Math.abs(expected) * 1e-6 + 1e-3);
      });
    }
  }
  console.log(`eight pages moved eight controls at once: ${addresses.map((a, k) => `${a}=${finals[k]}`).join(" ")}`);
}

async function away(browser) {
  const page = await openPhone(browser);
  const note = await pollUntil("the line saying there is no OSCQuery server", () =>
    page.$eval("#controls-note", (e, line) => (e.textContent.startsWith(line) ? e.textContent : null), awayLine));
  if ((await page.$$("#controls input")).length !== 0) fail("controls shown without a server");
  console.log(`controls view: ${note}`);
  await page.click("#view");
  await page.$eval("#status", (e) => e.textContent).then((t) => t.startsWith("Connected") || fail(`status ${t}`));
  console.log("touch view still connected");
}

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  acceptInsecureCerts: true,
  userDataDir: `${scratch}/chromium-profile-${mode}`,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-background-timer-throttling",
         "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
});
try {
  await { live, eight, away }[mode](browser);
} finally {
  await browser.close();
}
console.log("PASS");
