// Plays the phone page in the system chromium, over the DevTools protocol,
// the way a phone would: touches with Input.dispatchTouchEvent, tilts with a
// sensor override (or a dispatched DeviceMotionEvent where the browser lacks
// overrides). Checks what reaches the sketch in its standard output file.
//
// usage: node phone_page.mjs <page url with token> <sketch stdout file> <scratch dir>
// Prints one line per step; exits non-zero on the first failure. After the
// fingers lift it prints "fingers lifted" and waits for <scratch>/discs-seen
// (the caller's screenshot of what they left) before it presses clear.
import { existsSync, readFileSync } from "node:fs";
import puppeteer from "puppeteer-core";

const [pageUrl, sketchOut, scratch] = process.argv.slice(2);
const STANDARD_GRAVITY = 9.80665;
const DEADLINE_MS = 10000;
// A phone-sized page: touches at (200, 200) and (100, 600) are (0.5, 0.25)
// and (0.25, 0.75) of it.
const VIEWPORT = { width: 400, height: 800, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

async function pollUntil(what, check) {
  const end = Date.now() + DEADLINE_MS;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function sketchLines() {
  return readFileSync(sketchOut, "utf8").split("\n");
}

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  acceptInsecureCerts: true,
  userDataDir: `${scratch}/chromium-profile`,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);

  // Without the token, or with a wrong one, nothing is served.
  const base = pageUrl.replace(/\?.*$/, "");
  for (const url of [base, `${base}?t=0000`, `${base}ws`]) {
    const response = await page.goto(url);
    if (response.status() !== 403) fail(`${url} answered ${response.status()}, not 403`);
  }
  console.log("no token: 403");

  // Virtual motion sensors must exist before the page asks for motion events.
  const cdp = await page.createCDPSession();
  // Whole tenths: browsers round motion readings to 0.1 m/s².
  const device = { x: -1.0, y: 2.0, z: 9.6 };
  let how = "sensor override";
  try {
    for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
      await cdp.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
    }
  } catch (e) {
    how = "dispatched DeviceMotionEvent";
  }

  const response = await page.goto(pageUrl);
  if (response.status() !== 200) fail(`the page answered ${response.status()}`);
  await page.click("#start");
  await pollUntil("the page to connect", () =>
    page.$eval("#status", (e) => e.textContent.startsWith("Connected")));
  console.log("page connected");

  // Sets the phone's acceleration and waits for the sketch to echo `expected`
  // as the last line.
  async function tiltUntilEchoed(reading, expected) {
    const still = { xyz: { x: 0, y: 0, z: 0 } };
    if (how === "sensor override") {
      await cdp.send("Emulation.setSensorOverrideReadings", { type: "accelerometer", reading: { xyz: reading } });
      await cdp.send("Emulation.setSensorOverrideReadings", { type: "linear-acceleration", reading: still });
      await cdp.send("Emulation.setSensorOverrideReadings", { type: "gyroscope", reading: still });
    }
    const matches = (line) => {
      const v = line.split(" ").map(Number);
      return v.length === 3 && v.every((n, k) => Math.abs(n - expected[k]) < 1e-3);
    };
    return pollUntil(`the accelerometer echo ${expected} (${how})`, async () => {
      if (how !== "sensor override") {
        await page.evaluate((a) => window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
          accelerationIncludingGravity: a, interval: 16 })), reading);
      }
      const lines = sketchLines().filter((l) => l !== "");
      return lines.length > 0 && matches(lines[lines.length - 1]) ? lines[lines.length - 1] : null;
    });
  }

  // Tilt (device above): right edge lowered a little, top edge lifted a little.
  const expected = [device.y / STANDARD_GRAVITY, -device.x / STANDARD_GRAVITY, device.z / STANDARD_GRAVITY];
  const tiltEcho = await tiltUntilEchoed(device, expected);
  console.log(`tilt echoed (${how}): ${tiltEcho}`);
  // Level again, so the scene stops sliding before the fingers come.
  await tiltUntilEchoed({ x: 0, y: 0, z: 0 }, [0, 0, 0]);

  const fingers = (points) => points.map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 5, radiusY: 5, force: 1 }));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers([[200, 200], [100, 600]]) });
  const cursorEchoes = await pollUntil("both cursors' echoes", () => {
    const lines = sketchLines();
    const first = lines.find((l) => /^[0-9]+ 0\.5 0\.25$/.test(l));
    const second = lines.find((l) => /^[0-9]+ 0\.25 0\.75$/.test(l));
    return first && second ? [first, second] : null;
  });
  const ids = cursorEchoes.map((l) => Number(l.split(" ")[0]));
  if (ids[0] === ids[1] || !ids.every((id) => Number.isInteger(id) && id > 0)) fail(`session ids ${ids}`);
  console.log(`cursors echoed: ${cursorEchoes.join(" | ")}`);
  // Lift both fingers: the particles stay where they fell, for the screenshot.
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  console.log("fingers lifted");

  await pollUntil("the screenshot of the discs", () => existsSync(`${scratch}/discs-seen`));
  await page.click("#clear");
  console.log("clear pressed");

  await page.close();
} finally {
  await browser.close();
}
console.log("PASS");
