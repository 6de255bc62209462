// What the page's browser tests share: the page served from this machine, Debian's chromium
// headless with WebGL 2 through SwiftShader, a phone-shaped touch screen, and the page's own
// reports (its shown texts, frames and saves).
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = process.env.VITROK_NODE_MODULES || path.join(here, '../../build-web/node/node_modules');
const puppeteer = createRequire(path.join(modules, 'x.js'))('puppeteer-core');

export const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// A desktop browser's window of the same shape, with a mouse.
export const desktop = { ...phone, isMobile: false, hasTouch: false };

// Fails the test with a clear message when `check` does not hold within `seconds`.
export async function waitFor(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// A browser with a profile of its own (its IndexedDB lives there) and the page's server.
export async function openBrowser() {
  const page = process.env.VITROK_PAGE || path.join(here, '../../build-web/page');
  const server = await startServer(page, 0);
  const profile = mkdtempSync(path.join(os.tmpdir(), 'vitrok-browser-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.VITROK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
  const url = `http://localhost:${server.address().port}/`;
  return {
    browser,
    url,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page on a screen (`phone` unless told) and waits for its first frame. The page's
// errors are collected in `problems`. What the page hands to Web Audio is heard: `heard(page)`.
// `prepare` runs in the page before its own scripts, on every load.
export async function openPage(session, query = '', screen = phone, prepare = null) {
  const opened = await loadPage(session, query, screen, prepare);
  await waitForFirstFrame(opened.page);
  return opened;
}

// openPage without the wait for the game.
export async function loadPage(session, query = '', screen = phone, prepare = null) {
  const page = await session.browser.newPage();
  if (prepare) await page.evaluateOnNewDocument(prepare);
  await page.evaluateOnNewDocument(() => {
    // Each buffer of sound the page queues: when, and its loudest sample.
    window.vitrokHeard = [];
    const copy = AudioBuffer.prototype.copyToChannel;
    AudioBuffer.prototype.copyToChannel = function (samples, ...rest) {
      let peak = 0;
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
      window.vitrokHeard.push({ at: performance.now(), peak });
      return copy.call(this, samples, ...rest);
    };
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.emulate({ viewport: screen, userAgent: await session.browser.userAgent() });
  await page.goto(session.url + query);
  return { page, problems };
}

// Waits for the game's first frame on the page loaded last.
export function waitForFirstFrame(page) {
  return waitFor('the first frame', 60, () => page.evaluate(() => window.Module && Module.firstFrameMs));
}

// The texts and the buttons on screen, each with its rectangle in CSS pixels: {text} or {button}
// (the name of its object).
export function shown(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module.ccall('vitrok_shown', 'number', [], []))));
}

export async function shownTexts(page) {
  return (await shown(page)).filter((item) => item.text !== undefined);
}

export async function findText(page, wanted) {
  const texts = await shownTexts(page);
  return texts.find((text) => (wanted instanceof RegExp ? wanted.test(text.text) : text.text === wanted));
}

export async function findButton(page, name) {
  return (await shown(page)).find((item) => item.button === name);
}

export function centreOf(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

// Whether every save the game wrote has reached IndexedDB.
export function savesWritten(page) {
  return page.evaluate(() => Module.vitrokSaves && Module.vitrokSaves.writing === 0 && Module.vitrokSaves.flushes > 0);
}

// The files of the data folder that IndexedDB holds, by path.
export function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/vitrok');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      request.onsuccess = () => {
        open.result.close();
        resolve(request.result);
      };
      request.onerror = () => reject(request.error);
    };
  }));
}

// The level and the coins the start screen shows, once the record is read (in the game's second
// frame; the labels show their first values until then).
export async function levelAndCoins(page) {
  if (!(await page.evaluate(() => Module.vitrokFrames >= 3))) return null;
  const texts = await shownTexts(page);
  const level = texts.find((text) => /^LEVEL \d+$/.test(text.text));
  // The coin counter is the number in the top-left corner.
  const coins = texts.find((text) => /^\d+$/.test(text.text) && text.x < 150 && text.y < 60);
  return level && coins ? { level: level.text, coins: Number(coins.text) } : null;
}

// The sound the page queued from `since` (its performance.now() time) on: how many buffers, and
// the loudest sample among them.
export function heard(page, since = 0) {
  return page.evaluate((since) => {
    const buffers = window.vitrokHeard.filter((buffer) => buffer.at >= since);
    return { buffers: buffers.length, peak: Math.max(0, ...buffers.map((buffer) => buffer.peak)) };
  }, since);
}

export function pageTime(page) {
  return page.evaluate(() => performance.now());
}

// Hides or shows the tab, as the browser does when the player switches away and back.
export function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Pixels of a screenshot inside `rect` (CSS pixels) that are the player's blue, decoded by the
// browser itself.
export async function bluePixels(page, rect) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, rect) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = rect.width;
    canvas.height = rect.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, -rect.x, -rect.y);
    const pixels = context.getImageData(0, 0, rect.width, rect.height).data;
    let blue = 0;
    for (let at = 0; at < pixels.length; at += 4) {
      const [r, g, b] = [pixels[at], pixels[at + 1], pixels[at + 2]];
      if (b > 150 && b > r + 90 && b > g + 50) blue++;
    }
    return blue;
  }, png, rect);
}
