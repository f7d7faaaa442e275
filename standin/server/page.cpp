#include "standin/server/page.h"

#include "standin/game/layout.h"

namespace grunzel::server {
namespace {

// The page is made so that a browser at 100 % zoom shows the game's pixels
// unchanged at the top-left of its page area: no margin, border, padding or
// scroll bar (an overlay scroll bar would cover the right edge), no
// smoothing, a canvas of exactly the game's size drawn 1:1. In the device
// mode the canvas's backing store follows the device pixel ratio instead;
// at a ratio of 1 it is the game's size again and the picture is drawn 1:1,
// so both modes show the same pixels there.
//
// Frames come from frame.png whenever the version answered by a long poll
// of version differs from the one shown; each new frame is decoded fully
// before it is drawn over the old one, so the picture never blanks.
// Clicks go out in order, one at a time (a halo is picked up and dropped by
// two clicks in a row; two requests in flight on two connections could
// arrive swapped).
constexpr const char* kPageHead = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Grunzel</title>
<style>
html, body { margin: 0; padding: 0; border: 0; overflow: hidden; background: #0a2e40; }
#game {
  display: block; position: absolute; left: 0; top: 0; margin: 0; padding: 0; border: 0;
  width: @W@px; height: @H@px; image-rendering: pixelated;
  user-select: none; -webkit-user-select: none; -webkit-user-drag: none; touch-action: none;
}
</style>
</head>
<body>
<canvas id="game" width="@W@" height="@H@"></canvas>
<script>
(() => {
  'use strict';
  const W = @W@, H = @H@, base = '/games/grunzel/';
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  ctx.imageSmoothingEnabled = false;
  const device = @DEVICE@;
  let shown = -1;
  let kept = null;  // device mode: the picture shown, for drawing again
  const sleep = ms => new Promise(done => setTimeout(done, ms));

  // Device mode: the backing store at the device pixel ratio (which zooming
  // changes too); setting its size clears it and resets the context.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(W * ratio), h = Math.round(H * ratio);
    if (canvas.width === w && canvas.height === h) return false;
    canvas.width = w;
    canvas.height = h;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    return true;
  }
  function paint() {
    if (kept) ctx.drawImage(kept, 0, 0, canvas.width, canvas.height);
  }

  async function draw() {
    const r = await fetch(base + 'frame.png', { cache: 'no-store' });
    if (!r.ok) throw new Error('frame ' + r.status);
    const version = Number(r.headers.get('X-Grunzel-Version'));
    const picture = await createImageBitmap(await r.blob());
    if (device) {
      if (kept) kept.close();
      kept = picture;
      fit();
      paint();
    } else {
      ctx.drawImage(picture, 0, 0);
      picture.close();
    }
    shown = version;
  }
  if (device) {
    canvas.style.imageRendering = 'auto';
    fit();
    window.addEventListener('resize', () => { if (fit()) paint(); });
  }

  async function watch() {
    for (;;) {
      try {
        if (shown < 0) { await draw(); continue; }
        const r = await fetch(base + 'version?after=' + shown + '&wait=5000', { cache: 'no-store' });
        if (!r.ok) throw new Error('version ' + r.status);
        const answer = await r.json();
        if (answer.version !== shown) await draw();
      } catch (e) {
        await sleep(500);
      }
    }
  }

  let clicks = Promise.resolve();
  canvas.addEventListener('mousedown', e => {
    if (e.button !== 0) return;
    e.preventDefault();
    // CSS pixels of the canvas, which are the game's pixels at any zoom.
    const box = canvas.getBoundingClientRect();
    const x = Math.min(W - 1, Math.max(0, Math.floor((e.clientX - box.left) * W / box.width)));
    const y = Math.min(H - 1, Math.max(0, Math.floor((e.clientY - box.top) * H / box.height)));
    clicks = clicks.then(() => fetch(base + 'click', {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ x, y })
    })).catch(() => {});
  });
  watch();
})();
</script>
</body>
</html>
)html";

}  // namespace

std::string GamePageHtml(CanvasMode mode) {
  std::string page = kPageHead;
  const auto put = [&page](const std::string& key, const std::string& value) {
    for (std::size_t at = page.find(key); at != std::string::npos; at = page.find(key, at))
      page.replace(at, key.size(), value);
  };
  put("@W@", std::to_string(kPageWidth));
  put("@H@", std::to_string(kPageHeight));
  put("@DEVICE@", mode == CanvasMode::kDevice ? "true" : "false");
  return page;
}

}  // namespace grunzel::server
