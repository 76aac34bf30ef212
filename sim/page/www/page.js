// The interactive page: the phone's screen drawn from the server's frames, the mouse as the
// finger, buttons for the phone's events, the trace and the settings pane beside it.
// Protocol: sim/page/README.md.
"use strict";

const POINTS_PER_PIXEL = 0.5;   // frames are 2 pixels per point
const TRACE_ROWS = 1000;        // the list keeps the newest

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const context = screen.getContext("2d");

let socket = null;
let driving = false;
let clients = 0;
let drawnFrame = -1;            // the number of the frame the canvas shows
let framesThisSecond = 0;
let frameRate = 0;
let retryDelay = 500;
let closeReason = "";

// --- connection ---------------------------------------------------------------------------------

function connect() {
  const scheme = location.protocol === "https:" ? "wss:" : "ws:";
  socket = new WebSocket(`${scheme}//${location.host}/ws`);
  socket.binaryType = "arraybuffer";
  socket.onopen = () => { retryDelay = 500; closeReason = ""; drawnFrame = -1; awaitingKey = false; clearTrace(); };
  socket.onmessage = (event) => {
    if (event.data instanceof ArrayBuffer) showFrame(event.data);
    else receive(JSON.parse(event.data));
  };
  socket.onclose = (event) => {
    socket = null;
    driving = false;
    closeReason = event.reason;
    updateStatus();
    // A server restarting or a dropped connection: try again, less often each time.
    setTimeout(connect, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 8000);
  };
}

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function receive(message) {
  switch (message.type) {
    case "hello":
    case "driver":
      driving = message.driver;
      clients = message.clients;
      updateStatus();
      break;
    case "trace": addTrace(message.events || [], message.reset); break;
    case "pane": renderPane(message.page); break;
    case "state": showState(message); break;
    case "reply": if (!message.ok) notify(message.error || "refused"); break;
    case "error": notify(message.error); break;
  }
}

function updateStatus() {
  document.body.classList.toggle("watching", !driving);
  let text;
  if (!socket || socket.readyState !== WebSocket.OPEN) {
    text = "disconnected" + (closeReason ? ` (${closeReason})` : "") + ": reconnecting…";
  } else {
    const others = clients - 1;
    text = (driving ? "connected, driving" : "connected, watching") +
      (others > 0 ? `; ${others} other ${others === 1 ? "client" : "clients"}` : "") +
      `; ${frameRate} frames/s` + latencyText();
  }
  $("status").textContent = text;
  $("drive").hidden = !socket || driving;
  for (const control of document.querySelectorAll("#buttons button, #buttons input, #buttons textarea, #pane button, #pane input")) {
    control.disabled = !driving;
  }
}

let noticeTimer = 0;
function notify(text) {
  const notice = $("notice");
  notice.textContent = text;
  notice.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => { notice.hidden = true; }, 4000);
}

setInterval(() => { frameRate = framesThisSecond; framesThisSecond = 0; updateStatus(); }, 1000);

// --- the screen ---------------------------------------------------------------------------------

// A frame is the pixels of the rectangle that changed since frame `base` (a keyframe, base 0, is
// the whole screen): a PNG, plain RGBA bytes, or RGBA bytes as an LZ4 block. PNGs decode ahead,
// but frames are drawn strictly in the order they came, each change over the frame it follows;
// when the thread breaks (a picture that does not decode), the page asks for a keyframe and draws
// nothing until it comes. Plain and LZ4 pixels are ready at once: with nothing before them
// waiting, they are drawn the moment they arrive.
const HEADER_BYTES = 26;
const FORMAT_PNG = 0;
const FORMAT_RGBA = 1;
const FORMAT_RGBA_LZ4 = 2;
let drawing = Promise.resolve();
let decodesWaiting = 0;
let awaitingKey = false;

function showFrame(buffer) {
  if (buffer.byteLength < HEADER_BYTES) return;
  const header = new DataView(buffer, 0, HEADER_BYTES);
  const frame = {
    number: header.getUint32(0), base: header.getUint32(4), input: header.getUint32(8),
    width: header.getUint16(12), height: header.getUint16(14),
    x: header.getUint16(16), y: header.getUint16(18), w: header.getUint16(20), h: header.getUint16(22),
    format: header.getUint16(24),
  };
  const pixels = new Uint8Array(buffer, HEADER_BYTES);
  if (!frame.w || !frame.h || frame.format !== FORMAT_PNG) {
    let image = null;
    if (frame.w && frame.h && frame.format === FORMAT_RGBA && pixels.length === frame.w * frame.h * 4)
      image = new ImageData(new Uint8ClampedArray(buffer, HEADER_BYTES), frame.w, frame.h);
    else if (frame.w && frame.h && frame.format === FORMAT_RGBA_LZ4)
      image = lz4Image(pixels, frame.w, frame.h);
    if (decodesWaiting === 0) {
      draw(frame, image);
    } else {
      // Drawn after a picture still decoding: the unpacked pixels get a buffer of their own.
      if (image && frame.format === FORMAT_RGBA_LZ4) image = new ImageData(new Uint8ClampedArray(image.data), frame.w, frame.h);
      drawing = drawing.then(() => draw(frame, image));
    }
    return;
  }
  decodesWaiting++;
  const decoding = createImageBitmap(new Blob([pixels], { type: "image/png" })).catch(() => null);
  drawing = drawing.then(() => decoding).then((bitmap) => { decodesWaiting--; draw(frame, bitmap); });
}

// RGBA pixels from one LZ4 block (sequences of a token, literals, and a match copied from the
// bytes already written): ImageData of w by h, valid until the next call, or null unless the
// block is sound and comes to exactly that many bytes. Written out here because the browser has no
// LZ4; its own inflating of deflated pixels took several times as long.
let unpacked = new ArrayBuffer(0);

function lz4Image(src, w, h) {
  // One buffer serves every frame (drawing copies the pixels out): a fresh one per frame, zeroed
  // and later collected, cost three times what the unpacking does.
  lastUnpack = performance.now();
  const size = w * h * 4;
  if (unpacked.byteLength < size) unpacked = new ArrayBuffer(size);
  const out = new Uint8ClampedArray(unpacked, 0, size);
  const end = src.length;
  let ip = 0, op = 0;
  while (ip < end) {
    const token = src[ip++];
    // A length of 15 goes on in the bytes that follow, each 255 saying "and more".
    let literals = token >> 4;
    if (literals === 15) {
      let b = 255;
      while (b === 255 && ip < end) literals += (b = src[ip++]);
      if (b === 255) return null;
    }
    if (ip + literals > end || op + literals > size) return null;
    // Short pieces byte by byte: a view and a bulk copy cost more than they save below a few dozen.
    if (literals > 32) {
      out.set(src.subarray(ip, ip + literals), op);
      ip += literals;
      op += literals;
    } else {
      for (let i = 0; i < literals; i++) out[op++] = src[ip++];
    }
    if (ip === end) break; // the last sequence is literals only
    if (ip + 2 > end) return null;
    const offset = src[ip] | (src[ip + 1] << 8);
    ip += 2;
    let match = token & 15;
    if (match === 15) {
      let b = 255;
      while (b === 255 && ip < end) match += (b = src[ip++]);
      if (b === 255) return null;
    }
    match += 4;
    if (offset === 0 || offset > op || op + match > size) return null;
    if (offset >= match && match > 32) {
      out.copyWithin(op, op - offset, op - offset + match);
      op += match;
    } else {
      // Byte by byte, which is also right when the match overlaps what it writes (a run
      // repeating its last `offset` bytes).
      for (let from = op - offset, stop = op + match; op < stop; ) out[op++] = out[from++];
    }
  }
  return op === size ? new ImageData(out, w, h) : null;
}

// The first blocks a fresh page unpacks run before the script engine has compiled lz4Image to
// machine code: a third of the screen then took 15 to 20 ms instead of 1.5. So the page unpacks
// a made-up block of the same kinds of sequences (short and long literals, runs, short and long
// copies) a few times before it connects, and the first touch's frame finds the unpacker ready
// (a kind of sequence it had not met made the engine throw its compiled code away mid-frame).
// A page left at rest for a while loses that compiled code again (the first frame of a touch
// then took 10 to 17 ms to unpack where the next took 1), so a touch that begins after a rest
// warms the unpacker once more while its frame is on the way: that takes a frame's time or less,
// and is over long before the frame comes.
const UNPACKER_RESTS_MS = 1000;
const WARMING_BUDGET_MS = 3;
let lastUnpack = -Infinity;
let warmBlock = null;

function warmUnpacker(budgetMs = Infinity) {
  const w = 256, h = 64;
  if (!warmBlock) warmBlock = madeUpBlock(w, h);
  const start = performance.now();
  for (let i = 0; i < 40 && performance.now() - start < budgetMs; i++) lz4Image(warmBlock, w, h);
}

function madeUpBlock(w, h) {
  const size = w * h * 4, bytes = [];
  const lengthBytes = (n) => { const out = []; for (; n >= 255; n -= 255) out.push(255); out.push(n); return out; };
  let op = 0;
  for (let k = 0; ; k++) {
    const literals = k % 5 ? 15 + (op % 8) : 33 + (op % 400), run = 20 + (op % 300);
    if (op + literals + run + 64 > size) break;
    bytes.push(0xff, ...lengthBytes(literals - 15));
    for (let i = 0; i < literals; i++) bytes.push((i * 37 + op) & 255);
    op += literals;
    const offset = bytes.length % 2 ? 4 : Math.min(1000, op);
    bytes.push(offset & 255, offset >> 8, ...lengthBytes(run - 19));
    op += run;
  }
  const rest = size - op;
  bytes.push(0xf0, ...lengthBytes(rest - 15));
  for (let i = 0; i < rest; i++) bytes.push(i & 255);
  return new Uint8Array(bytes);
}

// `picture`: an ImageBitmap (closed here) or ImageData; null for a frame without a rectangle or
// one whose pixels could not be read.
function draw(frame, picture) {
  const key = frame.base === 0;
  if (key) awaitingKey = false;
  const follows = key || (!awaitingKey && frame.base === drawnFrame);
  if (!follows || (frame.w && frame.h && !picture)) {
    if (picture instanceof ImageBitmap) picture.close();
    if (!awaitingKey) {
      awaitingKey = true;
      send({ type: "keyframe" });
    }
    return;
  }
  if (screen.width !== frame.width || screen.height !== frame.height) {
    screen.width = frame.width;
    screen.height = frame.height;
  }
  if (picture instanceof ImageData) {
    context.putImageData(picture, frame.x, frame.y);
  } else if (picture) {
    // The rectangle's pixels replace what was there, transparent ones included.
    context.clearRect(frame.x, frame.y, frame.w, frame.h);
    context.drawImage(picture, frame.x, frame.y);
    picture.close();
  }
  if (picture) framesThisSecond++;
  drawnFrame = frame.number;
  // The phone paces its frames by what the driver has drawn, so none wait in queues.
  if (driving) send({ type: "drawn", number: frame.number });
  tookInput(frame.input, !!picture);
}

// --- how long a touch takes to show -------------------------------------------------------------
// Each touch is numbered; a frame tells the newest touch the phone had taken when it drew it. From
// the pointer event to the drawing of the first frame that shows it is the touch's latency (a
// frame without a rectangle: the touch changed nothing, so nothing is measured).
let touchSeq = 0;
const touchTimes = new Map(); // seq -> the pointer event's time
const latencies = [];          // the newest 500, in ms
const LATENCIES_KEPT = 500;

function tookInput(input, shown) {
  if (!input) return;
  const now = performance.now();
  for (const [seq, time] of touchTimes) {
    // Numbers only grow within a page; a newer page restarts them, and the phone takes the newest.
    if (seq > input) continue;
    if (shown) latencies.push(now - time);
    touchTimes.delete(seq);
  }
  while (latencies.length > LATENCIES_KEPT) latencies.shift();
}

function latencyPercentile(p) {
  if (!latencies.length) return NaN;
  const sorted = [...latencies].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

function latencyText() {
  if (!latencies.length) return "";
  return `; touch to screen ${Math.round(latencyPercentile(0.5))} ms (90%: ${Math.round(latencyPercentile(0.9))} ms)`;
}

// Where the pointer is on the phone, in screen points.
function pointOf(event) {
  const box = screen.getBoundingClientRect();
  const x = (event.clientX - box.left) / box.width * screen.width * POINTS_PER_PIXEL;
  const y = (event.clientY - box.top) / box.height * screen.height * POINTS_PER_PIXEL;
  // A finger dragged far outside the window stays within what the server takes.
  const bound = (v) => Math.min(10000, Math.max(-1000, Math.round(v * 10) / 10));
  return { x: bound(x), y: bound(y) };
}

let fingerDown = false;
let pendingMove = null;
let moveTimer = 0;
let lastMoveSent = -Infinity;
// Moves go at once, but no closer together than this: the phone sees the finger's path without a
// flood of mouse events, and a move never waits for the page's next animation frame.
const MOVE_SPACING_MS = 8;

function touch(phase, point, eventTime) {
  const seq = ++touchSeq;
  touchTimes.set(seq, eventTime);
  if (touchTimes.size > 1000) touchTimes.delete(touchTimes.keys().next().value);
  send({ type: "touch", phase, x: point.x, y: point.y, seq });
}

function flushMove() {
  clearTimeout(moveTimer);
  moveTimer = 0;
  if (!pendingMove) return;
  touch("move", pendingMove.point, pendingMove.time);
  lastMoveSent = performance.now();
  pendingMove = null;
}

screen.addEventListener("pointerdown", (event) => {
  if (!driving || event.button !== 0 || fingerDown) return;
  screen.setPointerCapture(event.pointerId);
  fingerDown = true;
  touch("down", pointOf(event), event.timeStamp);
  event.preventDefault();
  if (performance.now() - lastUnpack > UNPACKER_RESTS_MS) warmUnpacker(WARMING_BUDGET_MS);
});
// Moves as the browser takes them ("pointerrawupdate", where there is one in a secure page such as
// this one on 127.0.0.1), not as it hands them out with its next animation frame, up to 16 ms on.
const MOVE_EVENT = "onpointerrawupdate" in screen ? "pointerrawupdate" : "pointermove";
screen.addEventListener(MOVE_EVENT, (event) => {
  if (!fingerDown) return;
  // The newest position, timed from the oldest event it stands for.
  pendingMove = { point: pointOf(event), time: pendingMove ? pendingMove.time : event.timeStamp };
  const wait = lastMoveSent + MOVE_SPACING_MS - performance.now();
  if (wait <= 0) flushMove();
  else if (!moveTimer) moveTimer = setTimeout(flushMove, wait);
});
for (const [name, phase] of [["pointerup", "up"], ["pointercancel", "cancel"]]) {
  screen.addEventListener(name, (event) => {
    if (!fingerDown) return;
    fingerDown = false;
    flushMove();
    touch(phase, pointOf(event), event.timeStamp);
  });
}

// --- buttons ------------------------------------------------------------------------------------

for (const button of document.querySelectorAll("[data-button]")) {
  button.addEventListener("click", () => send({ type: "button", name: button.dataset.button }));
}
for (const toggle of document.querySelectorAll("[data-toggle]")) {
  toggle.addEventListener("change", () => send({ type: "button", name: toggle.dataset.toggle, on: toggle.checked }));
}
$("drive").addEventListener("click", () => send({ type: "drive" }));

$("passcode").addEventListener("submit", (event) => {
  event.preventDefault();
  const code = $("code");
  if (!/^[0-9]{0,16}$/.test(code.value)) { notify("a passcode is digits"); return; }
  send({ type: "button", name: "passcode", code: code.value });
  code.value = "";
});
for (const key of document.querySelectorAll(".keypad button")) {
  key.addEventListener("click", () => {
    const code = $("code");
    if (key.dataset.key === "clear") code.value = code.value.slice(0, -1);
    else if (code.value.length < 16) code.value += key.textContent;
  });
}

$("bulletin").addEventListener("submit", (event) => {
  event.preventDefault();
  const form = event.target;
  send({ type: "button", name: "bulletin", app: form.app.value, title: form.title.value, message: form.message.value });
});

// --- trace and state ----------------------------------------------------------------------------

// The trace is written out when the page has a moment (at most a quarter of a second on): laying
// out new rows and following the newest cost a few milliseconds, which a touch's frame arriving
// then had to wait for.
let traceWaiting = [];
let traceCleared = false;
let traceScheduled = false;

function clearTrace() {
  traceWaiting = [];
  traceCleared = true;
  scheduleTrace();
}

function addTrace(events, reset) {
  if (reset) clearTrace();
  for (const event of events) traceWaiting.push(event);
  if (traceWaiting.length > TRACE_ROWS) traceWaiting.splice(0, traceWaiting.length - TRACE_ROWS);
  scheduleTrace();
}

function scheduleTrace() {
  if (traceScheduled) return;
  traceScheduled = true;
  if (window.requestIdleCallback) requestIdleCallback(writeTrace, { timeout: 250 });
  else setTimeout(writeTrace, 50);
}

function writeTrace() {
  traceScheduled = false;
  const list = $("trace");
  // Follow the newest only when the reader is already at the bottom.
  const following = traceCleared || list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
  if (traceCleared) list.replaceChildren();
  traceCleared = false;
  for (const event of traceWaiting) {
    const row = document.createElement("li");
    const { t, event: name, ...rest } = event;
    const time = document.createElement("span");
    time.className = "time";
    time.textContent = (typeof t === "number" ? t.toFixed(2) : "") + " ";
    const title = document.createElement("span");
    title.className = "event";
    title.textContent = name ?? "";
    row.append(time, title, Object.keys(rest).length ? " " + JSON.stringify(rest) : "");
    list.append(row);
  }
  traceWaiting = [];
  while (list.children.length > TRACE_ROWS) list.firstElementChild.remove();
  if (following) list.scrollTop = list.scrollHeight;
}

function showState(message) {
  const list = $("state");
  list.replaceChildren();
  for (const [key, value] of Object.entries(message)) {
    if (key === "type") continue;
    const term = document.createElement("dt");
    term.textContent = key;
    const detail = document.createElement("dd");
    detail.textContent = typeof value === "object" ? JSON.stringify(value) : String(value);
    list.append(term, detail);
    const toggle = document.querySelector(`[data-toggle="${key}"]`);
    if (toggle && typeof value === "boolean") toggle.checked = value;
  }
}

// --- the settings pane --------------------------------------------------------------------------

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined && text !== null) node.textContent = String(text);
  return node;
}

function paneSend(action, path, row, value) {
  const message = { type: "pane", action, path };
  if (row !== undefined) message.row = row;
  if (value !== undefined) message.value = value;
  send(message);
}

function renderPane(page) {
  const pane = $("pane");
  pane.replaceChildren();
  if (!page) { pane.append(element("p", "empty", "No settings page yet.")); return; }
  const path = Array.isArray(page.path) ? page.path : [];
  const heading = element("div", "pane-title");
  if (path.length) {
    const back = element("button", "", "‹ Back");
    back.type = "button";
    back.setAttribute("aria-label", "Back to " + (path.length > 1 ? path[path.length - 2] : "the first page"));
    back.addEventListener("click", () => paneSend("show", path.slice(0, -1)));
    heading.append(back);
  }
  heading.append(element("h3", "", page.title ?? path[path.length - 1] ?? "Settings"));
  pane.append(heading);
  if (page.error) pane.append(element("p", "pane-error", page.error));
  for (const section of page.sections || []) {
    const part = element("div", "pane-section");
    if (section.header) part.append(element("p", "header", section.header));
    const rows = element("ul", "rows");
    for (const row of section.rows || []) rows.append(renderRow(row, path));
    part.append(rows);
    if (section.footer) part.append(element("p", "footer", section.footer));
    pane.append(part);
  }
  updateStatus();
}

let fieldNumber = 0;

// An input with its label before it, the label naming it for assistive technology.
function labelled(item, title, type) {
  const input = element("input");
  input.type = type;
  input.id = `pane-field-${++fieldNumber}`;
  const label = element("label", "title", title);
  label.htmlFor = input.id;
  item.append(label, input);
  return input;
}

function renderRow(row, path) {
  const item = element("li");
  const title = row.title ?? "";
  switch (row.kind) {
    case "link":
    case "choices": {
      const link = element("button", "row");
      link.type = "button";
      link.append(element("span", "title", title));
      if (row.shown !== undefined && row.shown !== null) link.append(element("span", "shown", row.shown));
      link.addEventListener("click", () => paneSend("show", path.concat([title])));
      item.append(link);
      break;
    }
    case "choice": {
      const choice = element("button", "row choice");
      choice.type = "button";
      choice.setAttribute("aria-pressed", row.checked ? "true" : "false");
      choice.append(element("span", "title", title), element("span", "check", row.checked ? "✓" : ""));
      choice.addEventListener("click", () => paneSend("tap", path, title));
      item.append(choice);
      break;
    }
    case "switch": {
      const box = labelled(item, title, "checkbox");
      box.setAttribute("role", "switch");
      box.checked = row.value === true || row.value === 1 || row.checked === true;
      box.addEventListener("change", () => paneSend("tap", path, title));
      break;
    }
    case "slider": {
      const range = labelled(item, title, "range");
      range.min = row.min ?? 0;
      range.max = row.max ?? 100;
      range.step = "any";
      range.value = row.value ?? range.min;
      const shown = element("output", "shown", row.shown ?? row.value);
      shown.htmlFor = range.id;
      // A slider of a small range (an opacity) shows two decimals, as the phone's label does.
      const decimals = Number(range.max) - Number(range.min) <= 1 ? 2 : 0;
      range.addEventListener("input", () => { shown.textContent = Number(range.value).toFixed(decimals); });
      // An untitled slider is named by the row above it (its label), for people and for the phone.
      if (!title && row.label) range.setAttribute("aria-label", row.label);
      range.addEventListener("change", () => paneSend("slide", path, row.label || title, Number(range.value)));
      item.append(shown);
      break;
    }
    case "field": {
      const input = labelled(item, title, "text");
      input.maxLength = 1024;
      input.value = row.value ?? "";
      let sent = input.value;
      const commit = () => {
        if (input.value === sent) return;
        sent = input.value;
        paneSend("type", path, title, input.value);
      };
      input.addEventListener("keydown", (event) => { if (event.key === "Enter") commit(); });
      input.addEventListener("blur", commit);
      break;
    }
    case "button": {
      const button = element("button", "", title);
      button.type = "button";
      button.addEventListener("click", () => paneSend("tap", path, title));
      item.append(button);
      break;
    }
    default: // text, value, row: shown as they stand
      item.append(element("span", "title", title));
      if (row.shown !== undefined && row.shown !== null) item.append(element("span", "shown", row.shown));
      else if (row.value !== undefined && row.value !== null && typeof row.value !== "object") item.append(element("span", "shown", row.value));
  }
  return item;
}

updateStatus();
warmUnpacker();
connect();
