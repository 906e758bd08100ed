// Plays the browser build in the system's Chromium, as a phone: a new player agrees to the
// privacy terms by a tap, wins level 1 by a finger drag of the solver's moves, collects, reloads
// the page and is home at level 2 with the win's gold kept; then switches the game to English.
// A screenshot of every step lands in build-web/test-shots/.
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

test('a new player in a phone browser: consent, level 1 won by touch, progress kept over a reload, English', async (t) => {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required'],
  });
  t.after(async () => { await browser.close(); server.close(); });
  // A phone held upright, with a finger.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  const cdp = await context.newCDPSession(page);

  let step = 0;
  const shot = async (name) => page.screenshot({ path: path.join(shots, `${String(++step).padStart(2, '0')}-${name}.png`) });
  const dump = () => page.evaluate(() => window.tintway.dump());
  // Waits until the game's state passes `ok`; fails with the last state after `seconds`.
  async function until(what, ok, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let state = null;
    while (Date.now() < end) {
      state = await page.evaluate(() => window.tintway && window.tintway.ready() ? window.tintway.dump() : null);
      if (state && ok(state)) return state;
      await sleep(50);
    }
    assert.fail(`${what}: not reached in ${seconds} s; state ${JSON.stringify(state)}`);
  }
  const onTop = (name) => (s) => s.screens.at(-1) === name;
  // A finger's tap on the named control, once it is on the page (screens open with an animation).
  async function tap(name, seconds = 5) {
    const end = Date.now() + seconds * 1000;
    let p = null;
    while (!(p = await page.evaluate((n) => window.tintway.where(n), name)) && Date.now() < end) await sleep(50);
    assert.ok(p, `no ${name} on the page`);
    await page.touchscreen.tap(p.x, p.y);
  }
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  const boardPoint = (x, y) => page.evaluate(([a, b]) => window.tintway.boardPoint(a, b), [x, y]);

  // The loading bar while the files arrive, then the game's splash and the consent screen.
  const started = Date.now();
  await page.goto(url);
  await shot('loading');
  await until('the splash', (s) => s.screens.includes('GameInitPanel'));
  await shot('splash');
  await until('the privacy consent', onTop('GameYinSiPanel'));
  console.log(`navigation to the consent screen: ${((Date.now() - started) / 1000).toFixed(2)} s`);
  await shot('consent');
  assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true, 'the page does not scroll');

  await tap('OnBtnAgree');
  let s = await until('level 1 starting by itself', (x) => x.screens.join() === 'GameLevelPanel' && x.blocks.length > 0);
  assert.equal(s.profile.ysxy, 1);
  assert.equal(s.profile.gamelevel, 1);
  const goldBefore = s.profile.levelGold;
  assert.equal(await page.evaluate(() => window.tintway.sound()), 'running', 'the sound is on after the first touch');
  await shot('level-1');

  // The solver's drags, played with one finger at the display's pace.
  let finger = null;
  for (const line of solutionOfLevel1()) {
    const [cmd, ...args] = line.split(/\s+/);
    const n = args.map(Number);
    if (cmd === 'down') {
      finger = await boardPoint(n[0], n[1]);
      await touch('touchStart', finger);
    } else if (cmd === 'move') {
      const to = await boardPoint(n[0], n[1]);
      const steps = Math.max(1, Math.round((n[2] || 0) * 60));
      for (let i = 1; i <= steps; ++i) {
        await touch('touchMove', { x: finger.x + (to.x - finger.x) * i / steps, y: finger.y + (to.y - finger.y) * i / steps });
        await sleep(16);
      }
      finger = to;
    } else if (cmd === 'up') {
      await touch('touchEnd');
    } else if (cmd === 'wait' || cmd === 'frames') {
      await sleep(cmd === 'wait' ? n[0] * 1000 : n[0] * 1000 / 60);
    } else {
      assert.fail(`the solver's script has a line this test does not play: ${line}`);
    }
    await sleep(50);  // a frame at least between the finger's steps
  }
  s = await until('the won level', (x) => x.gameRunState === 1 && onTop('GameOverPanel')(x));
  assert.equal(s.profile.gamelevel, 2);
  await shot('won');

  await tap('OnBtnComplete');
  s = await until('the gold collected', (x) => x.profile.levelGold === goldBefore + 40 && onTop('GameLevelPanel')(x));
  await shot('collected');
  await page.evaluate(() => window.tintway.saved());

  // A reload keeps the progress: home, at level 2, with the gold.
  await page.reload();
  s = await until('home after the reload', onTop('GameInitPanel'), 30);
  assert.equal(s.profile.gamelevel, 2);
  assert.equal(s.profile.levelGold, goldBefore + 40);
  assert.equal(s.profile.ysxy, 1, 'no second consent');
  await shot('home-after-reload');

  // The English switch of the settings screen.
  await tap('OnBtnSetting');
  await until('the settings', onTop('GamePausePanel'));
  await tap('OnBtnLanguage');
  s = await until('English', (x) => x.profile.gamelanguage === 2);
  await shot('english');

  // The back key (the browser's back) closes the settings without leaving the page.
  await page.goBack();
  await until('the settings closed by back', onTop('GameInitPanel'));
  assert.equal(page.url(), url);
  await shot('back');

  assert.deepEqual(problems, [], 'no error on the page');
});
