// Plays the browser build in the system's Chromium. As a phone: a new player agrees to the
// privacy terms by a tap, wins level 1 by a finger drag of the solver's moves, collects, reloads
// the page and is home at level 2 with the win's gold kept; switches the game to English; the
// browser's back closes a screen. As a wide desktop window: the loading bar, level 1 won with
// the mouse, Escape as the back key. A screenshot of every step lands in build-web/test-shots/.
//
//   node site.test.mjs SITE_DIR      (make web-test; CHROMIUM=path picks the browser,
//                                     TINTWAY_LEVELS=path the desktop build's level tool)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web/site'));
const shots = path.join(root, 'build-web/test-shots');
mkdirSync(shots, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A static server on loopback for the site's files.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir)) return res.writeHead(403).end();
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/install-deps --web installs it; CHROMIUM=path names another)');
}

// The solver's shortest win of the shipped level 1, as tintway-sim script lines.
function solutionOfLevel1() {
  const out = path.join(root, 'build-web/level1-solution.txt');
  execFileSync(process.env.TINTWAY_LEVELS ?? path.join(root, 'build/tintway-levels'),
    ['solve', path.join(root, 'assets/Config/level1.json'), '--script-out', out], { stdio: 'ignore' });
  return readFileSync(out, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--autoplay-policy=user-gesture-required'];

// One page of the game in a fresh browser profile (a new player), with the helpers a test drives
// it by. Screenshots are numbered per `prefix`.
async function openGame(t, prefix, contextOptions) {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: flags });
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  const cdp = await context.newCDPSession(page);
  let step = 0;
  const g = {
    url, page, cdp, problems,
    shot: (name) => page.screenshot({ path: path.join(shots, `${prefix}-${String(++step).padStart(2, '0')}-${name}.png`) }),
    // Waits until the game's state passes `ok`; fails with the last state after `seconds`.
    async until(what, ok, seconds = 20) {
      const end = Date.now() + seconds * 1000;
      let state = null;
      while (Date.now() < end) {
        state = await page.evaluate(() => window.tintway && window.tintway.ready() ? window.tintway.dump() : null);
        if (state && ok(state)) return state;
        await sleep(50);
      }
      assert.fail(`${what}: not reached in ${seconds} s; state ${JSON.stringify(state)}`);
    },
    // The centre of the named control in CSS pixels, once it is on the page (screens open with
    // an animation).
    async where(name, seconds = 5) {
      const end = Date.now() + seconds * 1000;
      let p = null;
      while (!(p = await page.evaluate((n) => window.tintway.where(n), name)) && Date.now() < end) await sleep(50);
      assert.ok(p, `no ${name} on the page`);
      return p;
    },
    boardPoint: (x, y) => page.evaluate(([a, b]) => window.tintway.boardPoint(a, b), [x, y]),
  };
  return g;
}

const onTop = (name) => (s) => s.screens.at(-1) === name;

// Plays the solver's script lines with a pointer: press(p), drag(p), lift().
async function playSolution(g, { press, drag, lift }) {
  let at = null;
  for (const line of solutionOfLevel1()) {
    const [cmd, ...args] = line.split(/\s+/);
    const n = args.map(Number);
    if (cmd === 'down') {
      at = await g.boardPoint(n[0], n[1]);
      await press(at);
    } else if (cmd === 'move') {
      const to = await g.boardPoint(n[0], n[1]);
      const steps = Math.max(1, Math.round((n[2] || 0) * 60));
      for (let i = 1; i <= steps; ++i) {
        await drag({ x: at.x + (to.x - at.x) * i / steps, y: at.y + (to.y - at.y) * i / steps });
        await sleep(16);
      }
      at = to;
    } else if (cmd === 'up') {
      await lift(at);
    } else if (cmd === 'wait' || cmd === 'frames') {
      await sleep(cmd === 'wait' ? n[0] * 1000 : n[0] * 1000 / 60);
    } else {
      assert.fail(`the solver's script has a line this test does not play: ${line}`);
    }
    await sleep(50);  // a frame at least between the pointer's steps
  }
}

test('a new player in a phone browser: consent, level 1 won by touch, progress kept over a reload, English', async (t) => {
  // A phone held upright, with a finger.
  const g = await openGame(t, 'phone', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const { page } = g;
  const tap = async (name) => { const p = await g.where(name); await page.touchscreen.tap(p.x, p.y); };
  const touch = (type, p) => g.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });

  // The page, the game's splash and the consent screen.
  const started = Date.now();
  await page.goto(g.url);
  await g.until('the splash', (s) => s.screens.includes('GameInitPanel'));
  await g.shot('splash');
  await g.until('the privacy consent', onTop('GameYinSiPanel'));
  console.log(`navigation to the consent screen: ${((Date.now() - started) / 1000).toFixed(2)} s`);
  await g.shot('consent');
  assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true, 'the page does not scroll');

  await tap('OnBtnAgree');
  let s = await g.until('level 1 starting by itself', (x) => x.screens.join() === 'GameLevelPanel' && x.blocks.length > 0);
  assert.equal(s.profile.ysxy, 1);
  assert.equal(s.profile.gamelevel, 1);
  const goldBefore = s.profile.levelGold;
  // (Headless Chromium lets a page play sound before any touch, so only the after is checked.)
  assert.equal(await page.evaluate(() => window.tintway.sound()), 'running', 'the sound is on after the first touch');
  // Frames drawn in two seconds of play: one a display frame, unless frames take longer.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const end = performance.now() + 2000;
    const count = () => (performance.now() < end ? (++n, requestAnimationFrame(count)) : resolve(n));
    requestAnimationFrame(count);
  }));
  console.log(`frames a second in level 1 at ${page.viewportSize().width} x ${page.viewportSize().height}: ${frames / 2}`);
  await g.shot('level-1');

  await playSolution(g, { press: (p) => touch('touchStart', p), drag: (p) => touch('touchMove', p), lift: () => touch('touchEnd') });
  s = await g.until('the won level', (x) => x.gameRunState === 1 && onTop('GameOverPanel')(x));
  assert.equal(s.profile.gamelevel, 2);
  await g.shot('won');

  await tap('OnBtnComplete');
  s = await g.until('the gold collected', (x) => x.profile.levelGold === goldBefore + 40 && onTop('GameLevelPanel')(x));
  await g.shot('collected');
  await page.evaluate(() => window.tintway.saved());

  // A reload keeps the progress: home, at level 2, with the gold.
  await page.reload();
  s = await g.until('home after the reload', onTop('GameInitPanel'), 30);
  assert.equal(s.profile.gamelevel, 2);
  assert.equal(s.profile.levelGold, goldBefore + 40);
  assert.equal(s.profile.ysxy, 1, 'no second consent');
  await g.shot('home-after-reload');

  // The English switch of the settings screen.
  await tap('OnBtnSetting');
  await g.until('the settings', onTop('GamePausePanel'));
  await tap('OnBtnLanguage');
  await g.until('English', (x) => x.profile.gamelanguage === 2);
  await g.shot('english');

  // The browser's back closes the settings without leaving the page.
  await page.goBack();
  await g.until('the settings closed by back', onTop('GameInitPanel'));
  assert.equal(page.url(), g.url);
  await g.shot('back');

  assert.deepEqual(g.problems, [], 'no error on the page');
});

test('a desktop browser: the loading bar, the portrait column beside the sky, level 1 won with the mouse, Escape as back', async (t) => {
  const g = await openGame(t, 'desktop', { viewport: { width: 1280, height: 720 } });
  const { page } = g;
  const click = async (name) => { const p = await g.where(name); await page.mouse.click(p.x, p.y); };

  // A slow line shows the bar filling while the data file arrives.
  await g.cdp.send('Network.enable');
  await g.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await page.goto(g.url);
  await page.waitForFunction(() => {
    const b = document.getElementById('loading');
    return b && Number(b.getAttribute('aria-valuenow')) >= 30;
  }, null, { timeout: 30000 });
  await g.shot('loading');
  await g.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  await click('OnBtnAgree');
  await g.until('level 1 starting by itself', (x) => x.screens.join() === 'GameLevelPanel' && x.blocks.length > 0, 30);
  await g.shot('level-1-wide');

  await playSolution(g, { press: async (p) => { await page.mouse.move(p.x, p.y); await page.mouse.down(); },
                          drag: (p) => page.mouse.move(p.x, p.y), lift: () => page.mouse.up() });
  await g.until('the won level', (x) => x.gameRunState === 1 && onTop('GameOverPanel')(x));
  await g.shot('won');
  await click('OnBtnComplete');
  await g.until('level 2', (x) => x.profile.gamelevel === 2 && onTop('GameLevelPanel')(x));
  await page.evaluate(() => window.tintway.saved());

  // Home after a reload; Escape is the back key there: it closes the settings screen.
  await page.reload();
  await g.until('home after the reload', onTop('GameInitPanel'), 30);
  await click('OnBtnSetting');
  await g.until('the settings', onTop('GamePausePanel'));
  await g.shot('settings-wide');
  await page.keyboard.press('Escape');
  await g.until('the settings closed by Escape', onTop('GameInitPanel'));
  assert.deepEqual(g.problems, [], 'no error on the page');
});
