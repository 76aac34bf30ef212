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
let drawnFrame = -1;
let framesThisSecond = 0;
let frameRate = 0;
let retryDelay = 500;
let closeReason = "";

// --- connection ---------------------------------------------------------------------------------

function connect() {
  const scheme = location.protocol === "https:" ? "wss:" : "ws:";
  socket = new WebSocket(`${scheme}//${location.host}/ws`);
  socket.binaryType = "arraybuffer";
  socket.onopen = () => { retryDelay = 500; closeReason = ""; drawnFrame = -1; clearTrace(); };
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
      `; ${frameRate} frames/s`;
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

function showFrame(buffer) {
  if (buffer.byteLength < 8) return;
  const header = new DataView(buffer, 0, 8);
  const number = header.getUint32(0);
  const width = header.getUint16(4);
  const height = header.getUint16(6);
  const png = new Blob([new Uint8Array(buffer, 8)], { type: "image/png" });
  createImageBitmap(png).then((bitmap) => {
    // Decoding may finish out of order: never draw an older frame over a newer one.
    if (number <= drawnFrame) { bitmap.close(); return; }
    drawnFrame = number;
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    framesThisSecond++;
  }).catch(() => {});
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

function touch(phase, point) {
  send({ type: "touch", phase, x: point.x, y: point.y });
}

// Moves go at most once per animation frame: the phone sees the finger's path, not every mouse event.
function flushMove() {
  if (pendingMove) { touch("move", pendingMove); pendingMove = null; }
}

screen.addEventListener("pointerdown", (event) => {
  if (!driving || event.button !== 0 || fingerDown) return;
  screen.setPointerCapture(event.pointerId);
  fingerDown = true;
  touch("down", pointOf(event));
  event.preventDefault();
});
screen.addEventListener("pointermove", (event) => {
  if (!fingerDown) return;
  if (!pendingMove) requestAnimationFrame(flushMove);
  pendingMove = pointOf(event);
});
for (const [name, phase] of [["pointerup", "up"], ["pointercancel", "cancel"]]) {
  screen.addEventListener(name, (event) => {
    if (!fingerDown) return;
    fingerDown = false;
    flushMove();
    touch(phase, pointOf(event));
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

function clearTrace() { $("trace").replaceChildren(); }

function addTrace(events, reset) {
  const list = $("trace");
  // Follow the newest only when the reader is already at the bottom.
  const following = list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
  if (reset) clearTrace();
  for (const event of events) {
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
connect();
