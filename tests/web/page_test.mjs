// The page test: the browser's Poltrax in headless Chromium, driven as a user drives it, with
// the canvas read back after each action and compared, pixel for pixel, with the desktop
// program's own picture of the same actions (poltrax --render ... --window). Both builds run:
// the threaded one from a server that sends the isolation headers, the one-thread one from a
// server that does not.
//   node page_test.mjs --program POLTRAX --site SITE [--screens FOLDER]
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const program = options.program;
const site = options.site;
const screens = options.screens;
if (screens) fs.mkdirSync(screens, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'poltrax-page-'));

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) passed += 1; else failed += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// The first view: client point (x, y) lies over canvas point (x + 50, y + 150).
const toClient = (x, y) => [x - 50, y - 150];
const kTop = 42;  // the caption and the menu bar above the client area
const kBottom = 20;  // the status line below it

// --- The desktop program's pictures -----------------------------------------------------------
let nativeRuns = 0;
function nativeWindow(actions, env = {}) {
  const out = path.join(work, `native-${nativeRuns++}.png`);
  execFileSync(program, ['--render', ...actions, '--window', out], {
    cwd: work, env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'] });
  return fs.readFileSync(out);
}

// The best of five runs: the whole process, start-up and writing the picture included, so the
// figures subtract a run of the same start-up without the command.
function nativeSeconds(actions, env) {
  let best = Infinity;
  for (let i = 0; i < 5; i++) {
    const start = process.hrtime.bigint();
    execFileSync(program, ['--render', ...actions, '-o', path.join(work, 'timing.png')],
                 { cwd: work, env: { ...process.env, ...env }, stdio: 'ignore' });
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  }
  return best;
}

// --- Servers ----------------------------------------------------------------------------------
const servers = [];
function serve(isolated) {
  return new Promise((resolve, reject) => {
    const args = [path.join(here, '../../scripts/serve-web.py'), site, '--port', '0'];
    if (!isolated) args.push('--no-isolation');
    const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    servers.push(child);
    child.stdout.once('data', (d) => resolve(String(d).trim()));
    child.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// --- The page ---------------------------------------------------------------------------------
async function waitIdle(page, timeout = 30000) {
  await page.waitForFunction(() => document.documentElement.dataset.poltrax === 'idle', { timeout });
}

async function command(page, number) {
  const title = await page.$(`#menubar .title:has(li[data-command="${number}"])`);
  await title.click();
  await page.click(`li[data-command="${number}"]`);
}

async function clickCanvas(page, x, y) {
  const [cx, cy] = toClient(x, y);
  await page.mouse.click(cx, cy + kTop);
}

// Compares the canvas with a PNG; returns what differs, or null when nothing does.
async function differences(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const want = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    want.drawImage(picture, 0, 0);
    const canvas = document.getElementById('client');
    if (canvas.width !== picture.width || canvas.height !== picture.height)
      return `size ${canvas.width} x ${canvas.height}, want ${picture.width} x ${picture.height}`;
    const a = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const b = want.getImageData(0, 0, picture.width, picture.height).data;
    let count = 0;
    let first = null;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        count += 1;
        if (!first) {
          const p = i / 4;
          first = `(${p % canvas.width}, ${Math.floor(p / canvas.width)}) is ${a[i]},${a[i + 1]},${a[i + 2]}, want ${b[i]},${b[i + 1]},${b[i + 2]}`;
        }
      }
    }
    return count ? `${count} pixels differ, first ${first}` : null;
  }, png.toString('base64'));
}

async function same(page, actions, what, env) {
  const differ = await differences(page, nativeWindow(actions, env));
  check(differ === null, `${what}${differ ? ': ' + differ : ''}`);
}

async function shoot(page, name) {
  if (screens) await page.screenshot({ path: path.join(screens, name) });
}

async function open(browser, url, downloads, languages = ['pl-PL', 'pl']) {
  const page = await browser.newPage();
  // The browser's languages, as a user's settings give them.
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
  }, languages);
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`console: ${m.text()}`); });
  await page.setViewport({ width: 632, height: kTop + 434 + kBottom, hasTouch: true });
  await browser.defaultBrowserContext().overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(url);
  await waitIdle(page);
  return { page, cdp };
}

async function waitForFile(file, timeout = 10000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (fs.existsSync(file) && fs.statSync(file).size > 0) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

async function chooseFile(page, commandNumber, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
                                       command(page, commandNumber)]);
  await chooser.accept([file]);
  await waitIdle(page);
}

// --- One build --------------------------------------------------------------------------------
async function run(browser, isolated) {
  const build = isolated ? 'mt' : 'st';
  const env = isolated ? {} : { POLTRAX_THREADS: '1' };
  const url = await serve(isolated);
  const downloads = fs.mkdtempSync(path.join(work, `downloads-${build}-`));
  const { page, cdp } = await open(browser, url, downloads);
  const shown = await page.evaluate(() => poltrax.build);
  check(shown === build, `${build}: the page loaded the ${build} build (it says ${shown})`);
  const ready = await page.evaluate(() => poltrax.times.ready);
  const actions = [];
  await same(page, actions, `${build}: the first picture`, env);
  const greyedAtStart = await page.$eval('li[data-command="500"]', (e) => e.classList.contains('disabled'));

  // The scroll bars: the vertical bar's lower arrow moves the view, its upper arrow and a wheel
  // notch back bring it where it was; a drag of the horizontal thumb moves it when let go.
  const firstPicture = nativeWindow(actions, env);
  await page.mouse.click(632 - 8, kTop + 434 - 16 - 8);
  await waitIdle(page);
  const moved = await differences(page, firstPicture);
  await page.mouse.click(632 - 8, kTop + 8);
  await waitIdle(page);
  const back = await differences(page, firstPicture);
  check(moved !== null && back === null, `${build}: the vertical bar's arrows scroll down and back (${moved})`);
  await page.mouse.move(300, kTop + 200);
  await page.mouse.wheel({ deltaY: 100 });
  await waitIdle(page);
  const wheeled = await differences(page, firstPicture);
  await page.mouse.wheel({ deltaY: -100 });
  await waitIdle(page);
  const unwheeled = await differences(page, nativeWindow([...actions, '--move', '350,350'], env));
  check(wheeled !== null && unwheeled === null,
        `${build}: a wheel notch scrolls down and back (${wheeled}; ${unwheeled})`);
  actions.push('--move', '350,350');

  // Two charges, chosen from the menu and clicked.
  await command(page, 104);
  await clickCanvas(page, 300, 400);
  await waitIdle(page);
  actions.push('--move', '300,400', '--charge', '300,400,1');
  await command(page, 105);
  await clickCanvas(page, 500, 400);
  await waitIdle(page);
  actions.push('--move', '500,400', '--charge', '500,400,-1');
  await same(page, actions, `${build}: a dipole placed with two clicks`, env);
  // Undo is greyed until there is something to undo; the page's entry follows the program's.
  const undoGreyed = await page.$eval('li[data-command="500"]', (e) => e.classList.contains('disabled'));
  check(greyedAtStart && !undoGreyed, `${build}: Undo greyed at the start, available after a charge`);

  await command(page, 200);
  await clickCanvas(page, 400, 300);
  await waitIdle(page);
  actions.push('--move', '400,300', '--equipotential', '400,300');
  await same(page, actions, `${build}: an equipotential line`, env);

  await command(page, 202);
  await clickCanvas(page, 400, 350);
  await waitIdle(page);
  actions.push('--move', '400,350', '--field-line', '400,350');
  await same(page, actions, `${build}: a field line`, env);

  await command(page, 203);
  await waitIdle(page);
  actions.push('--auto-field-lines');
  await same(page, actions, `${build}: the automatic field lines`, env);
  await shoot(page, `${build}-field-lines.png`);

  await command(page, 201);
  await waitIdle(page);
  actions.push('--map');
  await same(page, actions, `${build}: the potential map`, env);
  await shoot(page, `${build}-map.png`);

  // The picture saved through a download: the canvas the desktop writes, pixel for pixel.
  await command(page, 304);
  await page.waitForSelector('#file-dialog[open]');
  const proposed = await page.$eval('#file-dialog input[name=name]', (e) => e.value);
  await page.click('#file-dialog button.ok');
  await waitIdle(page);
  const picture = path.join(downloads, proposed);
  const pictureArrived = await waitForFile(picture);
  const canvasPng = path.join(work, `canvas-${build}.png`);
  execFileSync(program, ['--render', ...actions, '-o', canvasPng], { cwd: work, env: { ...process.env, ...env } });
  const pictureDiffers = pictureArrived
    ? await page.evaluate(async (a, b) => {
        const pixels = async (base64) => {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
          c.drawImage(bitmap, 0, 0);
          return [bitmap.width, bitmap.height, c.getImageData(0, 0, bitmap.width, bitmap.height).data];
        };
        const [x, y] = [await pixels(a), await pixels(b)];
        return x[0] !== y[0] || x[1] !== y[1] || x[2].some((v, i) => v !== y[2][i]);
      }, fs.readFileSync(picture).toString('base64'), fs.readFileSync(canvasPng).toString('base64'))
    : true;
  check(pictureArrived && !pictureDiffers, `${build}: the picture came as a download (${proposed}) with the desktop's canvas`);

  // The picture copied: the page puts a PNG of the canvas on the clipboard.
  await command(page, 305);
  await waitIdle(page);
  await page.waitForFunction(() => poltrax.copied, { timeout: 5000 }).catch(() => {});
  const copied = await page.evaluate(() => poltrax.copied);
  check(copied && copied.width === 800 && copied.height === 800, `${build}: the picture copied to the clipboard`);

  // The charges saved through a download, then loaded back through the file picker.
  await command(page, 303);
  await page.waitForSelector('#file-dialog[open]');
  await page.$eval('#file-dialog input[name=name]', (e) => { e.value = 'dipol.ped'; });
  await page.click('#file-dialog button.ok');
  await waitIdle(page);
  const saved = path.join(downloads, 'dipol.ped');
  const arrived = await waitForFile(saved);
  const nativeSaved = path.join(work, `native-${build}.ped`);
  nativeWindow(['--charge', '300,400,1', '--charge', '500,400,-1', '--save', nativeSaved], env);
  check(arrived && fs.readFileSync(saved).equals(fs.readFileSync(nativeSaved)),
        `${build}: the save came as a download with the desktop's bytes`);
  actions.push('--save', path.join(work, `scratch-${build}.ped`));

  await command(page, 110);
  await waitIdle(page);
  actions.push('--remove-all');
  await chooseFile(page, 302, saved);
  actions.push('--load', saved);
  await same(page, actions, `${build}: the charges loaded back through the file picker`, env);

  // A charge placed at a typed point: the form checks what is typed, as it is typed.
  await command(page, 112);
  await page.waitForSelector('#form-dialog[open]');
  const typeField = async (index, text) => {
    await page.$eval(`#form-dialog .fields label:nth-child(${index}) input`, (e, t) => {
      e.value = t;
      e.dispatchEvent(new Event('input'));
    }, text);
  };
  await page.click('#form-dialog .choices input[value="0"]');
  await typeField(1, 'abc');
  await page.waitForFunction(() => document.querySelector('#form-dialog button.ok').disabled);
  const problem = await page.$eval('#form-dialog .problems', (e) => e.textContent);
  await typeField(1, '0');
  await typeField(2, '2');
  await typeField(3, '1');
  await page.waitForFunction(() => !document.querySelector('#form-dialog button.ok').disabled);
  await page.click('#form-dialog button.ok');
  await waitIdle(page);
  // The form leaves the tool as it was; the command line's charge chooses the +1 charge.
  await command(page, 104);
  await waitIdle(page);
  actions.push('--charge', '400,300,1');
  check(problem.length > 0, `${build}: the form says what is wrong with what is typed (${problem})`);
  await same(page, actions, `${build}: a charge placed at a typed point`, env);
  const status = await page.$eval('#status-line', (e) => e.textContent);
  check(status.trim().length > 0, `${build}: the status line shows (${status.trim()})`);

  // Shift and a click set the reference point: its mark is drawn over the picture, never in it.
  const [rx, ry] = toClient(300, 300);
  await page.keyboard.down('Shift');
  await page.mouse.click(rx, ry + kTop);
  await page.keyboard.up('Shift');
  await waitIdle(page);
  actions.push('--move', '300,300', '--reference', '300,300');
  await same(page, actions, `${build}: Shift and a click set the reference point`, env);
  const markPixel = await page.evaluate((x, y) =>
    Array.from(document.getElementById('mark').getContext('2d').getImageData(x, y, 1, 1).data), rx, ry);
  check(markPixel[0] === 255 && markPixel[1] === 140 && markPixel[2] === 0 && markPixel[3] === 255,
        `${build}: the reference mark shows over the picture (${markPixel})`);

  // The About box: a message box from a menu command, answered with OK.
  await command(page, 301);
  await page.waitForSelector('#message-box[open]');
  const about = await page.$eval('#message-box .caption', (e) => e.textContent);
  await page.click('#message-box button[value="1"]');
  await waitIdle(page);
  check(about === 'O programie...', `${build}: the About box came and went (${about})`);

  // A finger held still is the right button: the probe's readouts.
  const [px, py] = toClient(350, 450);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: px, y: py + kTop }] });
  await new Promise((r) => setTimeout(r, 800));
  await waitIdle(page);
  await same(page, [...actions, '--probe', '350,450'], `${build}: a touch held as the probe`, env);
  await shoot(page, `${build}-touch-probe.png`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitIdle(page);

  // The closing question, from the window's close box: No keeps the program, Yes ends it.
  await page.click('#close-box');
  await page.waitForSelector('#message-box[open]');
  await waitIdle(page);
  const question = await page.$eval('#message-box .text', (e) => e.textContent);
  check(question === 'Czy chcesz zakończyć pracę z programem?', `${build}: the closing question (${question})`);
  await shoot(page, `${build}-message-box.png`);
  await page.click('#message-box button[value="7"]');
  await waitIdle(page);
  const stillThere = await page.evaluate(() => !document.documentElement.dataset.poltraxEnded);
  check(stillThere, `${build}: "Nie" keeps the program`);

  // Figures: 50 charges, the map and the automatic lines, beside the desktop on as many
  // threads.
  const fifty = [];
  let seed = 7;
  const next = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return Math.floor(seed / 65536) % n; };
  for (let i = 0; i < 50; i++) fifty.push('--charge', `${next(800)},${next(800)},${(i % 2 ? -1 : 1) * (next(5) + 1)}`);
  const fiftyFile = path.join(work, `fifty-${build}.ped`);
  if (!fs.existsSync(fiftyFile)) nativeWindow([...fifty, '--save', fiftyFile], env);
  await chooseFile(page, 302, fiftyFile);
  const timed = async (number) => {
    const start = await page.evaluate(() => performance.now());
    await command(page, number);
    await waitIdle(page, 60000);
    return (await page.evaluate(() => performance.now())) - start;
  };
  // The progress readout and the busy picture reach the page while the command runs.
  await page.evaluate(() => {
    poltrax.presentsWhileBusy = 0;
    const before = poltrax.presents;
    poltrax.countBusy = setInterval(() => {
      if (document.documentElement.dataset.poltrax === 'busy') poltrax.presentsWhileBusy = poltrax.presents - before;
    }, 1);
  });
  // The best of three, as for the desktop.
  const best = async (number) => Math.min(await timed(number), await timed(number), await timed(number));
  const pageMap = await best(201);
  const whileBusy = await page.evaluate(() => { clearInterval(poltrax.countBusy); return poltrax.presentsWhileBusy; });
  check(whileBusy >= 5, `${build}: the map's progress reached the page while it ran (${whileBusy} pictures)`);
  const pageLines = await best(203);
  const base = nativeSeconds(['--load', fiftyFile], env);
  const nativeMap = nativeSeconds(['--load', fiftyFile, '--map'], env) - base;
  const nativeLines = nativeSeconds(['--load', fiftyFile, '--map', '--auto-field-lines'], env) - base - nativeMap;
  const threads = isolated ? await page.evaluate(() => navigator.hardwareConcurrency) : 1;
  console.log(`figures ${build}: ready ${ready.toFixed(0)} ms; 50 charges on ${threads} thread(s): ` +
              `map ${pageMap.toFixed(0)} ms (desktop ${(nativeMap * 1000).toFixed(0)} ms), ` +
              `automatic lines ${pageLines.toFixed(0)} ms (desktop ${(nativeLines * 1000).toFixed(0)} ms)`);

  // A drag of the horizontal thumb: the thumb follows the pointer, the view moves only once
  // it is let go.
  const thumb = await page.evaluate(() => {
    // The thumb: the run of its light face along the bar's middle row, between the arrows.
    const c = document.getElementById('client');
    const row = c.getContext('2d').getImageData(0, c.height - 8, c.width - 16, 1).data;
    let start = -1, end = -1;
    for (let x = 100 + 16; x < c.width - 32; x++) {
      if (row[x * 4] !== 248) continue;
      if (start < 0) start = x;
      end = x;
    }
    return [start, end];
  });
  const snapshot = () => page.evaluate(() => {
    const c = document.getElementById('client');
    poltrax.snapshot = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  });
  // Pixels changed since the snapshot, in the bar's strip and elsewhere.
  const changed = () => page.evaluate(() => {
    const c = document.getElementById('client');
    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bar = 0, rest = 0;
    for (let i = 0; i < now.length; i += 4) {
      if (now[i] === poltrax.snapshot[i] && now[i + 1] === poltrax.snapshot[i + 1] && now[i + 2] === poltrax.snapshot[i + 2]) continue;
      if (Math.floor(i / 4 / c.width) >= c.height - 16) bar += 1; else rest += 1;
    }
    return [bar, rest];
  });
  await snapshot();
  const grab = (thumb[0] + thumb[1]) / 2;
  await page.mouse.move(grab, kTop + 434 - 8);
  await page.mouse.down();
  await page.mouse.move(grab + 60, kTop + 434 - 8, { steps: 4 });
  await new Promise((r) => setTimeout(r, 200));
  const duringDrag = await changed();
  await page.mouse.up();
  await waitIdle(page);
  const afterDrag = await changed();
  check(thumb[0] > 0 && duringDrag[0] > 0 && duringDrag[1] === 0 && afterDrag[1] > 0,
        `${build}: the horizontal thumb dragged moves the view when let go (thumb ${thumb}, ` +
        `changed while held ${duringDrag}, after ${afterDrag})`);

  // The client area follows the page's size, as the desktop's follows the frame.
  await page.setViewport({ width: 700, height: kTop + 500 + kBottom, hasTouch: true });
  await page.waitForFunction(() => document.getElementById('client').width === 700 &&
                             document.getElementById('client').height === 500, { timeout: 10000 })
    .then(() => check(true, `${build}: the canvas follows the page to 700 x 500`),
          () => check(false, `${build}: the canvas follows the page to 700 x 500`));
  await waitIdle(page);

  // The page in the browser's language: Ukrainian first on the list, then one the program
  // does not speak (German) falling back to its Polish.
  for (const [languages, question, yes] of [
    [['de-DE', 'uk-UA', 'en'], 'Бажаєте завершити роботу з програмою?', 'Так'],
    [['de-DE', 'fr'], 'Czy chcesz zakończyć pracę z programem?', 'Tak']]) {
    const other = await open(browser, url, downloads, languages);
    await other.page.click('#close-box');
    await other.page.waitForSelector('#message-box[open]');
    const asked = await other.page.$eval('#message-box .text', (e) => e.textContent);
    const button = await other.page.$eval('#message-box button[value="6"]', (e) => e.textContent);
    check(asked === question && button === yes,
          `${build}: the page speaks the first of ${languages} it can (${asked} ${button})`);
    await other.page.close();
  }

  // The keyboard's shortcut for the end, and "Tak".
  await page.keyboard.down('Control');
  await page.keyboard.press('q');
  await page.keyboard.up('Control');
  await page.waitForSelector('#message-box[open]');
  await page.click('#message-box button[value="6"]');
  await page.waitForFunction(() => document.documentElement.dataset.poltraxEnded === 'yes', { timeout: 10000 });
  check(true, `${build}: "Tak" ends the program`);
  await page.close();
}

const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${fs.mkdtempSync(path.join(work, 'profile-'))}`];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: options.chromium, headless: true, args: flags });
try {
  await run(browser, true);
  await run(browser, false);
} catch (error) {
  failed += 1;
  console.log(`FAIL ${error.stack || error}`);
} finally {
  await browser.close();
  for (const s of servers) s.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
