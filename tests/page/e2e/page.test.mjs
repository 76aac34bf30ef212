// The interactive page in a real browser (Debian's chromium, driven by playwright-core), as a person
// uses it: the mouse drags the thumb onto the unlock button and the phone unlocks; the folder opens
// and an application comes up; a passcode is typed on the page's keypad; a side panel is pulled in
// and a contact tapped; a setting changed in the pane (a switch, a slider) shows at the next lock;
// what the page shows is the phone's own frame, pixel for pixel; and its LZ4 unpacker takes only
// sound blocks. It also measures how long a pointer event takes to reach the screen on the page
// (reported, never asserted).
//
//   node --test page.test.mjs   (OMBREL: the built command; CHROMIUM: the browser, /usr/bin/chromium)
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const OMBREL = process.env.OMBREL ?? new URL("../../../build/bin/ombrel", import.meta.url).pathname;
const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";
const folders = [];
const measured = []; // touch-to-screen times of every drag, in ms
const servers = [];
let browser;

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill("SIGTERM");
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// A fresh phone (`ombrel init` with these options, then these settings) served on a free port.
async function servePhone({ init = [], settings = {} } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "ombrel-page-"));
  folders.push(folder);
  const root = join(folder, "device");
  execFileSync(OMBREL, ["init", "--root", root, ...init], { stdio: "ignore" });
  for (const [key, value] of Object.entries(settings))
    execFileSync(OMBREL, ["settings", "--root", root, "set", key, value], { stdio: "ignore" });
  const server = spawn(OMBREL, ["serve", "--root", root, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  servers.push(server);
  const address = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const found = out.match(/at (http:\/\/[^ ]+\/)/);
      if (found) resolve(found[1]);
    });
    server.on("exit", (code) => reject(new Error(`ombrel serve ended (${code}): ${out}`)));
  });
  return { root, address, server };
}

async function openPage(address) {
  browser ??= await chromium.launch({
    executablePath: CHROMIUM,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  // The screen shown at one CSS pixel per frame pixel, so a screenshot can be set beside a frame.
  const page = await browser.newPage({ viewport: { width: 1600, height: 1300 }, deviceScaleFactor: 1 });
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("driving"), null, { timeout: 20000 });
  await page.waitForFunction(() => drawnFrame > 0, null, { timeout: 20000 });
  // As a person would, the tests touch the phone once the page has settled: its first frames
  // drawn, the phone at rest, the pane beside it shown (half a second without a frame; ten at most).
  for (let quiet = 0, last = -1, looks = 0; quiet < 2 && looks < 40; looks++) {
    const now = await page.evaluate(() => drawnFrame);
    quiet = now === last ? quiet + 1 : 0;
    last = now;
    await page.waitForTimeout(250);
  }
  return page;
}

// Screen points to the page's coordinates, wherever and however large the canvas is shown.
async function pointOnPage(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  const size = await page.evaluate(() => ({ w: screen.width / 2, h: screen.height / 2 }));
  return { x: box.x + (x / size.w) * box.width, y: box.y + (y / size.h) * box.height, height: size.h };
}

async function traced(page, event, timeout = 20000) {
  await page.waitForFunction((e) => document.getElementById("trace").textContent.includes(e), event, { timeout });
}

// A drag as a finger makes it, in screen points, with the phone given time between moves.
async function drag(page, from, to, { steps = 8, hold = 300 } = {}) {
  const start = await pointOnPage(page, from.x, from.y);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  const measuredBefore = await page.evaluate(() => latencies.length);
  for (let i = 1; i <= steps; i++) {
    const p = await pointOnPage(page, from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    const before = await page.evaluate(() => drawnFrame);
    await page.mouse.move(p.x, p.y);
    try {
      await page.waitForFunction((n) => drawnFrame > n, before, { timeout: 2000 });
    } catch {}
  }
  await page.waitForTimeout(hold);
  const end = await pointOnPage(page, to.x, to.y);
  await page.mouse.move(end.x, end.y);
  await page.mouse.up();
  // The page's own measure: from each pointer event to the drawing of the first frame showing it.
  measured.push(...(await page.evaluate((n) => latencies.slice(n), measuredBefore)));
}

test("a drag onto the unlock button unlocks the phone", async () => {
  const { address } = await servePhone();
  const page = await openPage(address);
  const { height } = await pointOnPage(page, 0, 0);
  await drag(page, { x: 160, y: height - 78 }, { x: 275, y: height - 78 });
  await traced(page, "unlocked");
  await page.close();
});

test("the folder opens under the thumb and Settings comes up", async () => {
  const { address } = await servePhone();
  const page = await openPage(address);
  const { height } = await pointOnPage(page, 0, 0);
  const start = await pointOnPage(page, 160, height - 78);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  for (const [x, y] of [[220, height - 130], [273.5, height - 182], [273.5, height - 182], [273, height - 252], [273, height - 252]]) {
    const p = await pointOnPage(page, x, y);
    await page.mouse.move(p.x, p.y);
    await page.waitForTimeout(250);
  }
  await page.mouse.up();
  await traced(page, "com.apple.Preferences");
  await page.close();
});

test("a passcode typed on the page's keypad unlocks the phone", async () => {
  const { address } = await servePhone({ init: ["--passcode", "2580"] });
  const page = await openPage(address);
  const { height } = await pointOnPage(page, 0, 0);
  await drag(page, { x: 160, y: height - 78 }, { x: 275, y: height - 78 });
  await traced(page, "passcodeKeypadShown");
  await page.fill("#code", "2580");
  await page.click("#passcode button[type=submit]");
  await traced(page, "unlocked");
  await page.close();
});

test("a side panel pulled in from the edge, and a contact tapped", async () => {
  const { address } = await servePhone({ settings: { kLeftView: "vellumdrift274615-com.qx.contacts-imsosupercool" } });
  const page = await openPage(address);
  const { height } = await pointOnPage(page, 0, 0);
  await drag(page, { x: 3, y: height / 2 }, { x: 250, y: height / 2 }, { steps: 10, hold: 100 });
  await traced(page, "sideViewDidOpen");
  await page.waitForTimeout(500);
  const row = await pointOnPage(page, 110, 200);
  await page.mouse.click(row.x, row.y);
  await traced(page, "actionSheetShown");
  await page.close();
});

test("a setting changed in the pane shows at the next lock", async () => {
  const { address, root } = await servePhone();
  const page = await openPage(address);
  await page.waitForSelector("#pane [role=switch]");
  const header = async () => page.evaluate(() => {
    const c = document.getElementById("screen");
    const data = c.getContext("2d").getImageData(0, 40, c.width, 192).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 97) sum = (sum * 31 + data[i]) % 1000000007;
    return sum;
  });
  const before = await header();
  await page.getByRole("switch", { name: "Hide Header" }).click();
  await page.waitForFunction(() => [...document.querySelectorAll("#pane [role=switch]")].some((s) => s.checked && s.labels[0]?.textContent.includes("Hide Header")), null, { timeout: 20000 });
  assert.equal(execFileSync(OMBREL, ["settings", "--root", root, "get", "kDateHeaderDisabled"]).toString().trim(), "true");
  // The lock screen up keeps its look; the next one has no date header.
  assert.equal(await header(), before);
  const { height } = await pointOnPage(page, 0, 0);
  await drag(page, { x: 160, y: height - 78 }, { x: 275, y: height - 78 });
  await traced(page, "unlocked");
  await page.click("[data-button=lock]");
  await page.waitForFunction((b) => {
    const c = document.getElementById("screen");
    const data = c.getContext("2d").getImageData(0, 40, c.width, 192).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 97) sum = (sum * 31 + data[i]) % 1000000007;
    return sum !== b;
  }, before, { timeout: 20000 });
  await page.close();
});

test("a slider in the pane sets the thumb's size, shown at the next lock", async () => {
  const { address, root } = await servePhone();
  const page = await openPage(address);
  await page.getByRole("button", { name: "Track & Icons" }).click();
  const slider = page.getByRole("slider", { name: "Thumb Size" });
  await slider.waitFor({ timeout: 20000 });
  // What the track shows: a checksum of the band the thumb sits in.
  const track = async () => page.evaluate(() => {
    const c = document.getElementById("screen");
    const data = c.getContext("2d").getImageData(0, c.height - 260, c.width, 200).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 13) sum = (sum * 31 + data[i]) % 1000000007;
    return sum;
  });
  const before = await track();
  await slider.fill("110");
  const stored = () => Number(execFileSync(OMBREL, ["settings", "--root", root, "get", "kTrackSize"]).toString().trim());
  for (let i = 0; i < 100 && stored() !== 110; i++) await page.waitForTimeout(100);
  assert.equal(stored(), 110);
  // The pane shows the value the phone stored; the lock screen up keeps its look.
  await page.waitForFunction(() => document.querySelector("#pane input[type=range][aria-label='Thumb Size']")?.value === "110", null, { timeout: 20000 });
  assert.equal(await track(), before);
  const { height } = await pointOnPage(page, 0, 0);
  await drag(page, { x: 160, y: height - 78 }, { x: 275, y: height - 78 });
  await traced(page, "unlocked");
  await page.click("[data-button=lock]");
  await page.waitForFunction(async (b) => {
    const c = document.getElementById("screen");
    const data = c.getContext("2d").getImageData(0, c.height - 260, c.width, 200).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 13) sum = (sum * 31 + data[i]) % 1000000007;
    return sum !== b;
  }, before, { timeout: 20000 });
  await page.close();
});

test("the page shows the phone's own frame, pixel for pixel", async () => {
  const { address } = await servePhone();
  const page = await openPage(address);
  // The thumb held halfway along the track: the canvas is the first keyframe with the changes of
  // the drag drawn over it.
  const { height } = await pointOnPage(page, 0, 0);
  const start = await pointOnPage(page, 160, height - 78);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  for (let x = 170; x <= 220; x += 10) {
    const p = await pointOnPage(page, x, height - 78);
    await page.mouse.move(p.x, p.y);
    await page.waitForTimeout(40);
  }
  await page.waitForTimeout(1500); // the phone at rest under the finger
  assert.ok(await page.evaluate(() => drawnFrame > 1), "changes were drawn");
  // What the browser shows of the canvas, at one CSS pixel per frame pixel.
  await page.locator("#screen").evaluate((c) => { c.style.width = `${c.width}px`; c.style.height = `${c.height}px`; });
  const shot = await page.locator("#screen").screenshot();
  // Then the phone's whole screen as it is, taken by a second watcher that asks for a keyframe
  // (which the page gets too: hence the screenshot first).
  await page.evaluate(async () => {
    const socket = new WebSocket(location.href.replace(/^http/, "ws") + "ws");
    socket.binaryType = "arraybuffer";
    const buffer = await new Promise((resolve) => {
      let firstKey = -1;
      socket.addEventListener("message", (e) => {
        if (!(e.data instanceof ArrayBuffer)) return;
        const header = new DataView(e.data, 0, 26);
        if (header.getUint32(4) !== 0) return;
        if (firstKey < 0) {
          firstKey = header.getUint32(0);
          socket.send(JSON.stringify({ type: "keyframe" }));
        } else if (header.getUint32(0) > firstKey) {
          resolve(e.data);
        }
      });
    });
    socket.close();
    window.phoneFrame = await createImageBitmap(new Blob([new Uint8Array(buffer, 26)], { type: "image/png" }));
  });
  // Both pictures compared in the page: only the figures come back.
  const compared = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const pixelsOf = (bitmap) => {
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext("2d").drawImage(bitmap, 0, 0);
      return canvas.getContext("2d").getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const shown = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const a = pixelsOf(window.phoneFrame), b = pixelsOf(shown);
    let difference = 0, differing = 0;
    for (let i = 0; i < a.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 4; c++) {
        const d = Math.abs(a[i + c] - b[i + c]);
        difference += d;
        most = Math.max(most, d);
      }
      if (most > 8) differing++;
    }
    return { frame: [window.phoneFrame.width, window.phoneFrame.height], shown: [shown.width, shown.height], perChannel: difference / a.length, differing };
  }, shot.toString("base64"));
  assert.deepEqual(compared.shown, compared.frame);
  // A change drawn a few pixels off leaves tens of thousands of pixels wrong; the screenshot's own
  // rounding, a few dozen.
  const pixels = compared.frame[0] * compared.frame[1];
  assert.ok(compared.differing < pixels / 1000, `${compared.differing} pixels differ`);
  assert.ok(compared.perChannel < 1, `mean difference ${compared.perChannel} per channel`);
  await page.mouse.up();
  await page.close();
});

// Larger changes come as LZ4 blocks, unpacked by the page's own code: a block that is not sound, or
// that does not come to exactly the rectangle's bytes, is refused (the page then asks for a
// keyframe) rather than drawn.
test("the page's LZ4 unpacker takes only sound blocks of the frame's size", async () => {
  const { address } = await servePhone();
  const page = await openPage(address);
  const cases = [
    { what: "four literals for one pixel", block: [0x40, 1, 2, 3, 4], w: 1, h: 1, pixels: [1, 2, 3, 4] },
    { what: "a literal, a run of it, two literals", block: [0x11, 7, 1, 0, 0x20, 8, 9], w: 2, h: 1, pixels: [7, 7, 7, 7, 7, 7, 8, 9] },
    { what: "four literals copied", block: [0x40, 1, 2, 3, 4, 4, 0], w: 2, h: 1, pixels: [1, 2, 3, 4, 1, 2, 3, 4] },
    { what: "four literals repeated twice over", block: [0x44, 1, 2, 3, 4, 4, 0], w: 3, h: 1, pixels: [1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4] },
    { what: "more literals than the block holds", block: [0x50, 1, 2, 3, 4], w: 1, h: 1 },
    { what: "fewer bytes than the rectangle", block: [0x40, 1, 2, 3, 4], w: 2, h: 1 },
    { what: "more bytes than the rectangle", block: [0x14, 7, 1, 0], w: 1, h: 1 },
    { what: "a copy from offset 0", block: [0x14, 7, 0, 0], w: 2, h: 1 },
    { what: "a copy from before the start", block: [0x14, 7, 2, 0], w: 2, h: 1 },
    { what: "a length that runs off the end", block: [0xf0, 255], w: 1, h: 1 },
    { what: "an offset cut short", block: [0x14, 7, 1], w: 2, h: 1 },
    { what: "nothing", block: [], w: 1, h: 1 },
  ];
  const unpacked = await page.evaluate((cases) => cases.map((c) => {
    const image = lz4Image(new Uint8Array(c.block), c.w, c.h);
    return image ? Array.from(image.data) : null;
  }), cases);
  cases.forEach((c, i) => assert.deepEqual(unpacked[i], c.pixels ?? null, c.what));
  await page.close();
});

test("report: pointer event to frame on the page", () => {
  const sorted = [...measured].sort((a, b) => a - b);
  const p90 = sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.9))] : NaN;
  console.log(`pointer event to the frame showing it: ${sorted.length} touches, median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, 90th percentile ${p90.toFixed(1)} ms`);
});
