// The remote page in a real browser: Debian's chromium, headless, driven by
// Playwright (playwright-core, installed with npm into the build folder) on a
// phone-sized viewport, against the real server (remote_page_server) over a
// recording backend. Exits 77 (skipped) where chromium or playwright-core
// cannot be had.
//
//   node page_test.mjs --server PATH --modules DIR --out DIR

import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const PlaywrightVersion = '1.66.1';
const Viewport = { width: 390, height: 844 };

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

function fail(why) {
  throw new Error(why);
}

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  return '';
}

function loadPlaywright(modules) {
  const found = path.join(modules, 'node_modules', 'playwright-core', 'package.json');
  if (!fs.existsSync(found) ||
      JSON.parse(fs.readFileSync(found, 'utf8')).version !== PlaywrightVersion) {
    const npm = onPath('npm');
    if (!npm) skip('npm is not installed: playwright-core cannot be installed');
    fs.mkdirSync(modules, { recursive: true });
    const install = spawnSync(npm, ['install', '--prefix', modules, '--no-audit', '--no-fund',
                                    '--no-save', '--no-package-lock',
                                    `playwright-core@${PlaywrightVersion}`],
                              { stdio: ['ignore', 'inherit', 'inherit'], timeout: 180000 });
    if (install.status !== 0) skip(`npm could not install playwright-core@${PlaywrightVersion}`);
  }
  return createRequire(path.join(modules, 'package.json'))('playwright-core');
}

// The server and the calls its backend prints.
async function startServer(program) {
  const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = [];
  const waiting = [];
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    lines.push(line);
    for (const w of waiting.splice(0)) w();
  });
  const next = (test, ms = 10000) => new Promise((resolve, reject) => {
    const deadline = Date.now() + ms;
    const check = () => {
      const at = lines.findIndex(test);
      if (at >= 0) return resolve(lines.splice(at, 1)[0]);
      if (Date.now() > deadline) return reject(new Error(`no line matching ${test} in ${JSON.stringify(lines)}`));
      waiting.push(check);
      setTimeout(check, 100);
    };
    check();
  });
  const [, port, key] = (await next((l) => l.startsWith('listening '))).split(' ');
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return { port, key, lines, call: (text) => next((l) => l === text), child, ended };
}

async function main() {
  const executablePath = onPath('chromium') || onPath('chromium-browser');
  if (!executablePath) skip('chromium is not installed (Debian package chromium)');
  const { chromium } = loadPlaywright(options.modules);

  const server = await startServer(options.server);
  const base = `http://127.0.0.1:${server.port}/`;
  const entries = await (await fetch(base + 'api/entries',
                                     { headers: { Authorization: `Bearer ${server.key}` } })).json();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'announcer-remote-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath, headless: true, args, viewport: Viewport, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true, locale: 'zh-CN',
  });
  let problems = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
    page.on('pageerror', (error) => problems.push(String(error)));

    // Opened from the QR code: the key in the fragment.
    await page.goto(`${base}#key=${server.key}`);
    const clips = page.locator('button.clip');
    await clips.first().waitFor();
    if (await clips.count() !== entries.length) fail(`${await clips.count()} buttons for ${entries.length} entries`);
    const groups = await page.locator('#groups h2').allTextContents();
    const wanted = [...new Set(entries.map((e) => e.group))];
    if (JSON.stringify(groups) !== JSON.stringify(wanted)) fail(`groups ${groups}, not ${wanted}`);
    if (await page.evaluate(() => location.hash) !== '') fail('the key stays in the address bar');
    if (await page.evaluate(() => localStorage.getItem('announcer.remote.key')) !== server.key)
      fail('the key is not kept in the browser');
    await page.locator('#next').filter({ hasText: '22:00:00' }).waitFor();
    const box = await clips.first().boundingBox();
    if (box.height < 44 || box.width < 120) fail(`a clip button of ${box.width}×${box.height} is no thumb's size`);

    // 全部停止 in view at the top and at the bottom of the page.
    const stop = page.getByRole('button', { name: '全部停止' });
    for (const y of [0, 100000]) {
      await page.evaluate((to) => window.scrollTo(0, to), y);
      const b = await stop.boundingBox();
      if (!b || b.y < 0 || b.y + b.height > Viewport.height) fail(`全部停止 out of view at scroll ${y}: ${JSON.stringify(b)}`);
    }
    await page.evaluate(() => window.scrollTo(0, 0));
    fs.mkdirSync(options.out, { recursive: true });
    await page.screenshot({ path: path.join(options.out, 'remote-page.png') });

    // A tap plays the clip, and the page shows it playing.
    const entry = entries[3];
    await page.locator('button.clip', { hasText: entry.caption }).tap();
    await server.call(`play ${entry.id} 127.0.0.1`);
    await page.locator('#playing').filter({ hasText: entry.caption }).waitFor();
    await stop.tap();
    await server.call('stop 127.0.0.1');
    await page.locator('#playing').filter({ hasText: '—' }).waitFor();

    // Typed text, spoken in English.
    await page.locator('#text').fill('请到前台 please');
    await page.getByText('英文', { exact: true }).tap();
    await page.getByRole('button', { name: '朗读' }).tap();
    await server.call('say en 请到前台 please 127.0.0.1');
    await page.screenshot({ path: path.join(options.out, 'remote-page-speech.png') });

    // Opened again without the fragment: the key kept in the browser.
    await page.goto(base);
    await clips.first().waitFor();
    if (problems.length) fail(`the page reported: ${problems.join('; ')}`);

    // A key that is not (or no longer) the program's: a message, no buttons.
    await page.goto(`${base}#key=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA`);
    await page.locator('#message').filter({ hasText: '密钥不对' }).waitFor();
    if (await clips.count() !== 0) fail('buttons shown for a wrong key');
    if (await page.locator('#next').textContent() !== '—') fail('the status stays shown for a wrong key');
    await page.screenshot({ path: path.join(options.out, 'remote-page-wrong-key.png') });

    // No key at all: where to find one.
    await page.evaluate(() => localStorage.clear());
    await page.goto(base);
    await page.locator('#message').filter({ hasText: '二维码' }).waitFor();

    const extra = server.lines.filter((l) => !l.startsWith('listening'));
    if (extra.length) fail(`the backend heard more: ${extra}`);
    console.log(`the page in chromium at ${Viewport.width}×${Viewport.height}: ${entries.length} buttons, play, stop, speech, wrong key`);
  } finally {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
    server.child.stdin.end();
  }
  const code = await server.ended;
  if (code !== 0) fail(`the server ended with ${code}`);
}

main().then(() => process.exit(0), (error) => {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
});
