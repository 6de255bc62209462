// The page in a real browser, played with the fingers: the start screen, PLAY tapped, a block
// aimed by dragging and thrown by letting go, and a panel of the wall in the player's colour.
// Then the tab is hidden: the game saves and rests; a reload carries on from the record.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  bluePixels, centreOf, findText, levelAndCoins, openBrowser, openPage, savesWritten, setHidden, waitFor,
} from './PageSupport.mjs';

// The glass wall on a 390 × 844 portrait screen, in CSS pixels.
const wall = { x: 75, y: 320, width: 240, height: 135 };
// More than a panel's edge, less than a panel.
const paintedPanel = 400;

test('a thrown block paints a panel blue, and a reload keeps the level and the coins', { timeout: 240000 }, async () => {
  const session = await openBrowser();
  try {
    const { page, problems } = await openPage(session);
    const play = await waitFor('the start screen with PLAY', 30, () => findText(page, 'PLAY'));
    const before = await waitFor('the level and the coins', 10, () => levelAndCoins(page));
    assert.equal(await bluePixels(page, wall) < paintedPanel, true, 'the wall is painted before any throw');

    const at = centreOf(play);
    await page.touchscreen.tap(at.x, at.y);
    await waitFor('the battle to start', 30, async () => !(await findText(page, 'PLAY')));

    // Drag up from the lower part of the screen to aim, then let go.
    await page.touchscreen.touchStart(195, 700);
    for (let step = 1; step <= 10; step++) {
      await page.touchscreen.touchMove(195, 700 - step * 5);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.touchscreen.touchEnd();
    await waitFor('a panel in the player\'s colour', 30, async () => (await bluePixels(page, wall)) >= paintedPanel);
    if (process.env.VITROK_SCREENSHOT) {
        await page.screenshot({ path: process.env.VITROK_SCREENSHOT });
    }

    // A hidden tab is focus lost: the game saves, the save reaches IndexedDB, nothing more is drawn.
    const flushes = await page.evaluate(() => Module.vitrokSaves.flushes);
    await setHidden(page, true);
    await waitFor('the save to reach IndexedDB', 30, async () =>
      (await savesWritten(page)) && (await page.evaluate(() => Module.vitrokSaves.flushes)) > flushes);
    const frames = await page.evaluate(() => Module.vitrokFrames);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.evaluate(() => Module.vitrokFrames), frames, 'a hidden page still draws');
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/vitrok');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        request.onsuccess = () => resolve(request.result);
      };
    }));
    assert.ok(stored.some((key) => key.startsWith('/vitrok/')), `IndexedDB holds no save: ${stored}`);

    await page.reload();
    await waitFor('the first frame after the reload', 60, () => page.evaluate(() => window.Module && Module.firstFrameMs));
    const after = await waitFor('the level and the coins after the reload', 30, () => levelAndCoins(page));
    assert.deepEqual(after, before);
    assert.deepEqual(problems.filter((problem) => !/favicon/.test(problem)), []);
  } finally {
    await session.close();
  }
});
