#!/usr/bin/env python3
"""The overlay page in headless Chromium at the sizes streaming programs use, with long and short
team names: every name whole, every box inside the page, the strip one row, the offline notice
hidden on request and in the interface's language.

A small server of its own serves the page with a state as the feed fills it in, and a page that
holds each case in a frame of its size, measures it there and posts what it found back.
Usage: live_overlay_layout.py OVERLAY_HTML [FOLDER for the screenshots]
"""
import html
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

page_file = sys.argv[1]
out = sys.argv[2] if len(sys.argv) > 2 else os.getcwd()

LONG = "Müller-Lüdenscheid Sportfreunde"   # 31 characters with the space
LONG2 = "SV Blau-Weiß Hohenschönhausen 09"
SHORT = "Adler"
OFFLINE = {"de": "Verbindung zur Live-Anzeige unterbrochen …", "en": "Connection to the live scoreboard lost …"}

# name, width, height, query, names, language, stream up, notice expected
CASES = [
    ("default 1920x1080", 1920, 1080, "", (LONG, SHORT), "de", True, False),
    ("default 1920x1080, two long", 1920, 1080, "vollbild", (LONG, LONG2), "de", True, False),
    ("default 1280x720", 1280, 720, "", (SHORT, LONG), "de", True, False),
    ("default 1280x720, two long, offline", 1280, 720, "", (LONG, LONG2), "de", False, True),
    ("strip 800x200", 800, 200, "layout=strip", (LONG, SHORT), "de", True, False),
    ("strip 800x200, two long, offline", 800, 200, "layout=strip", (LONG2, LONG), "de", False, True),
    ("strip 1000x150", 1000, 150, "layout=strip", (SHORT, LONG), "de", True, False),
    ("strip 1280x160, two long", 1280, 160, "layout=strip&vollbild", (LONG, LONG2), "de", True, False),
    ("default 1024x768", 1024, 768, "", (LONG2, SHORT), "de", True, False),
    ("strip 1000x150, English, offline", 1000, 150, "layout=strip", (LONG, SHORT), "en", False, True),
    ("default 1280x720, English, offline", 1280, 720, "", (SHORT, SHORT), "en", False, True),
    ("offline=hide", 1280, 720, "offline=hide", (LONG, SHORT), "de", False, False),
    ("strip, offline=hide, English", 800, 200, "layout=strip&offline=hide", (SHORT, LONG), "en", False, False),
]


def state(names):
    return {"version": 1, "seq": 42,
            "teams": [{"id": 3, "name": names[0], "color": "#ffd700"}, {"id": 4, "name": names[1], "color": "#228b22"}],
            "goals": [12, 3], "clock": "09:59", "clockMillis": 599000, "clockRunning": False,
            "takenAt": 1765987200000, "set": 3, "setKind": "regular", "setText": "3", "mode": "regular",
            "pause": False, "lights": ["#90ee90"] * 4, "status": "none", "statusText": "",
            "sets": [[{"text": "3", "color": "#90ee90"}, {"text": "0", "color": "#f08080"}, {"text": "", "color": "#d3d3d3"}],
                     [{"text": "1", "color": "#f08080"}, {"text": "2", "color": "#90ee90"}, {"text": "", "color": "#d3d3d3"}]],
            "goldenGoal": None, "setsWon": [1, 1], "finished": False, "winner": None, "winnerText": "",
            "decided": "open"}


def overlay_url(case):
    name, w, h, query, names, lang, up, _ = case
    q = urllib.parse.urlencode({"n1": names[0], "n2": names[1], "lang": lang})
    return "/overlay?" + "&".join(p for p in (query, q, "" if up else "token=down") if p)


# Measures one frame's page: its boxes, its names, its notice. Runs in the wrapper page.
MEASURE = r"""
function measure(c, win) {
  const doc = win.document, W = win.innerWidth, H = win.innerHeight, problems = [], facts = {};
  const shown = (el) => { const r = el.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const label = (el) => el.id ? "#" + el.id : el.tagName.toLowerCase() + (el.className ? "." + el.className : "");
  const outside = (r) => r.left < -0.5 || r.top < -0.5 || r.right > W + 0.5 || r.bottom > H + 0.5;
  const box = (r) => [r.left, r.top, r.right, r.bottom].map((v) => +v.toFixed(1)).join(",");
  if (W !== c.w || H !== c.h) problems.push("the frame is " + W + "x" + H);
  for (const el of doc.body.querySelectorAll("*")) {
    if (el.tagName === "SCRIPT" || !shown(el)) continue;
    const r = el.getBoundingClientRect();
    if (outside(r)) problems.push(label(el) + " at " + box(r) + " is outside the page");
  }
  // Text laid out beyond its box is cut or outside the page.
  const walk = doc.createTreeWalker(doc.body, win.NodeFilter.SHOW_TEXT);
  while (walk.nextNode()) {
    const n = walk.currentNode;
    if (!n.data.trim() || !shown(n.parentElement)) continue;
    const range = doc.createRange();
    range.selectNodeContents(n);
    const r = range.getBoundingClientRect(), p = n.parentElement.getBoundingClientRect();
    if (outside(r)) problems.push("text " + JSON.stringify(n.data) + " at " + box(r) + " is outside the page");
    // A fraction of a pixel too wide is enough for "…"; a line's glyphs may reach a little past
    // a tight line height.
    const style = win.getComputedStyle(n.parentElement), slack = 0.2 * parseFloat(style.fontSize);
    if (style.overflow === "hidden" &&
        (r.left < p.left - 0.01 || r.right > p.right + 0.01 || r.top < p.top - slack || r.bottom > p.bottom + slack))
      problems.push("text " + JSON.stringify(n.data) + " at " + box(r) + " is cut by its box at " + box(p));
  }
  const strip = c.query.includes("layout=strip");
  const names = strip ? ["n1", "n2"] : ["n1", "n2", "s1n", "s2n"];
  facts.sizes = [];
  for (const id of names) {
    const el = doc.getElementById(id), want = c.names[id.includes("1") ? 0 : 1];
    if (!el || !shown(el)) { problems.push("#" + id + " is not shown"); continue; }
    if (el.textContent !== want) problems.push("#" + id + " says " + JSON.stringify(el.textContent));
    if (el.scrollWidth > el.clientWidth || el.scrollHeight > el.clientHeight + 1)
      problems.push("#" + id + " is cut: " + el.scrollWidth + "x" + el.scrollHeight + " in " + el.clientWidth + "x" + el.clientHeight);
    facts.sizes.push(id + " " + parseFloat(win.getComputedStyle(el).fontSize).toFixed(1) + "px");
  }
  // Each name on its own: a short one is not made smaller for a long one beside it, which on the
  // board has to shrink.
  const size = (id) => parseFloat(win.getComputedStyle(doc.getElementById(id)).fontSize);
  const shortSide = c.names.findIndex((n) => n.length < 10), longSide = c.names.findIndex((n) => n.length > 25);
  if (shortSide >= 0 && longSide >= 0) {
    const short = size("n" + (shortSide + 1)), long = size("n" + (longSide + 1));
    if (short < long || (!strip && short === long)) problems.push("the short name is no bigger than the long one");
  }
  const none = {left: 0, right: 0, top: 0, bottom: 0, width: 0};
  const rect = (id) => doc.getElementById(id) ? doc.getElementById(id).getBoundingClientRect() : none;
  if (strip) {
    // One row: each part right of the one before, all on a common band.
    const parts = ["c1", "n1", "g1", "clock", "g2", "n2", "c2", "set", "sets"].map((id) => [id, rect(id)]);
    for (let i = 1; i < parts.length; ++i)
      if (parts[i][1].left < parts[i - 1][1].right - 0.5)
        problems.push("#" + parts[i][0] + " is not right of #" + parts[i - 1][0]);
    const top = Math.max(...parts.map((p) => p[1].top)), bottom = Math.min(...parts.map((p) => p[1].bottom));
    if (!(top < bottom)) problems.push("the strip is not one row");
    for (const [id, r] of parts) if (!(r.width > 0)) problems.push("#" + id + " is not shown");
  } else if (rect("n1").right > rect("n2").left + 0.5) {
    problems.push("the names overlap");
  }
  const notice = doc.getElementById("offline");
  facts.notice = shown(notice) ? notice.textContent : "";
  facts.lang = doc.documentElement.lang;
  if (c.notice !== shown(notice)) problems.push(c.notice ? "no offline notice" : "the offline notice is shown");
  if (notice.textContent !== c.offline) problems.push("the notice says " + JSON.stringify(notice.textContent));
  if (facts.lang !== c.lang) problems.push("the page's language is " + facts.lang);
  return {problems, facts};
}
"""

WRAPPER = """<!DOCTYPE html><html><head><meta charset="utf-8"><style>
iframe { border: 0; display: block; margin-bottom: 4px; }</style></head><body>
<img src="/hold" alt="">
<script>
"use strict";
const cases = %s;
%s
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// One frame at a time: the browser opens few connections to one server, and each page holds its
// event stream open.
(async () => {
  const results = [];
  for (const c of cases) {
    const f = document.createElement("iframe");
    f.width = c.w; f.height = c.h; f.src = c.url;
    const loaded = new Promise((done) => f.addEventListener("load", done));
    document.body.appendChild(f);
    await loaded;
    // A stream that is down: until the page has noticed; one that is up: a moment to stay up.
    const body = f.contentDocument.body;
    for (let t = 0; !c.up && !body.classList.contains("offline") && t < 60; ++t) await sleep(50);
    await sleep(c.up ? 200 : 50);
    const result = measure(c, f.contentWindow);
    // A browser source resized by the operator, and back.
    f.width = Math.round(c.w * 0.6); f.height = Math.round(c.h * 1.3);
    await sleep(60);
    f.width = c.w; f.height = c.h;
    await sleep(60);
    const again = measure(c, f.contentWindow);
    for (const p of again.problems)
      if (!result.problems.includes(p)) result.problems.push("after a resize: " + p);
    results.push(result);
    f.remove();
  }
  fetch("/result", {method: "POST", body: JSON.stringify(results)});
})().catch((e) => fetch("/result", {method: "POST", body: JSON.stringify(cases.map(() =>
  ({problems: ["measuring failed: " + e], facts: {}})))}));
</script></body></html>"""

if not shutil.which("chromium"):
    print("no chromium here (scripts/setup.sh installs it)")
    sys.exit(77)
page = open(page_file, encoding="utf-8").read()
results = {}
got = threading.Event()
stop = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, kind, body=b""):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        q = urllib.parse.parse_qs(url.query)
        if url.path == "/wrapper":
            cases = [{"name": c[0], "w": c[1], "h": c[2], "query": c[3], "names": c[4], "lang": c[5],
                      "up": c[6], "notice": c[7], "offline": OFFLINE[c[5]], "url": overlay_url(c)} for c in CASES]
            self.send(200, "text/html; charset=utf-8", (WRAPPER % (json.dumps(cases), MEASURE)).encode())
        elif url.path == "/shot":
            # Headless Chromium lays a page out smaller than its window before a screenshot; a
            # frame keeps the size.
            w, h = q["size"][0].split(",")
            frame = '<body style="margin:0"><iframe style="border:0;display:block" width="%s" height="%s" src="%s">' % (
                w, h, html.escape(q["src"][0]))
            self.send(200, "text/html; charset=utf-8", frame.encode())
        elif url.path == "/overlay":
            # As the feed fills it in: the language first, then the state with "<" escaped.
            text = page
            if q.get("lang", ["de"])[0] == "en":
                text = text.replace('/*LANGUAGE*/"de"', '"en"')
            st = json.dumps(state((q["n1"][0], q["n2"][0])), ensure_ascii=False).replace("<", "\\u003c")
            self.send(200, "text/html; charset=utf-8", text.replace("/*STATE*/null", st).encode())
        elif url.path == "/api/events":
            if q.get("token") == ["down"]:
                return self.send(503, "text/plain", b"gone\n")
            # Open and quiet: the page keeps the state it was served with.
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.end_headers()
            self.wfile.write(b"retry: 60000\n: open\n\n")
            self.wfile.flush()
            stop.wait(30)
        elif url.path == "/hold":
            # Holds the wrapper's load, so that its DOM is dumped after the results came.
            got.wait(20)
            self.send(204, "image/gif")
        else:
            self.send(404, "text/plain")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        results["list"] = json.loads(body)
        got.set()
        self.send(204, "text/plain")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
base = "http://127.0.0.1:%d" % server.server_address[1]
chromium = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio"]
with tempfile.TemporaryDirectory() as profile:
    run = subprocess.run(chromium + ["--user-data-dir=" + profile, "--window-size=1000,800", "--timeout=15000",
                                     "--dump-dom", base + "/wrapper"], capture_output=True, timeout=60)
    # To look at: both layouts with long names, over a grey picture.
    for file, size, query in (("live_overlay_long_names.png", "1920,1080", ""),
                              ("live_overlay_strip.png", "800,200", "layout=strip&")):
        url = base + "/shot?" + urllib.parse.urlencode(
            {"size": size, "src": "/overlay?" + query + urllib.parse.urlencode({"n1": LONG, "n2": LONG2})})
        subprocess.run(chromium + ["--user-data-dir=" + profile, "--window-size=" + size, "--timeout=2000",
                                   "--default-background-color=606060ff", "--screenshot=" + os.path.join(out, file), url],
                       capture_output=True, timeout=60)
stop.set()
server.shutdown()

if not got.is_set():
    print("no results from Chromium (status %d): %s" % (run.returncode, run.stderr.decode(errors="replace")[-2000:]))
    sys.exit(1)
failed = 0
for case, result in zip(CASES, results["list"]):
    facts = result["facts"]
    print("%-40s %s%s" % (case[0], ", ".join(facts.get("sizes", [])),
                           "; notice: " + facts["notice"] if facts.get("notice") else ""))
    problems = result["problems"]
    for p in problems[:8]:
        print("    " + p)
    if len(problems) > 8:
        print("    and %d more" % (len(problems) - 8))
    failed += len(problems)
if failed:
    print("%d problems" % failed)
    sys.exit(1)
print("ok: %d cases; screenshots in %s" % (len(CASES), out))
