// Two tabs of one browser on the page share its saves, as two copies of the desktop program
// would share a data folder: the second tab says that the game is open in another one and does
// not start, so it writes nothing. The first tab is closed as it is, without being hidden first:
// what it changed is saved as it goes, and the second tab then starts from it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  centreOf, findButton, findText, heard, loadPage, openBrowser, openPage, pageTime, waitFor, waitForFirstFrame,
} from './PageSupport.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Whether music plays: what the page queues to Web Audio over a second after a tap.
async function musicPlays(page) {
  await page.touchscreen.tap(...Object.values(centreOf(await findText(page, 'VITROK'))));
  await pause(1000);
  const since = await pageTime(page);
  await pause(1000);
  const sound = await heard(page, since);
  assert.ok(sound.buffers > 0, 'no sound after a tap');
  return sound.peak > 0.01;
}

test('a second tab waits for the first, and starts from what the first saved as it closed', { timeout: 240000 }, async () => {
  const session = await openBrowser();
  try {
    const first = await openPage(session);
    await waitFor('the start screen', 30, () => findButton(first.page, 'Music'));
    assert.equal(await musicPlays(first.page), true, 'a new player hears no music');
    await first.page.touchscreen.tap(...Object.values(centreOf(await findButton(first.page, 'Music'))));
    assert.equal(await musicPlays(first.page), false, 'the music switch left the music on');

    const second = await loadPage(session);
    const message = () => second.page.evaluate(() => document.getElementById('message')?.textContent);
    await waitFor('the second tab to say the game is open in another tab', 60, async () =>
      /open in another tab/.test(await message()));
    await pause(2000);
    assert.deepEqual(await second.page.evaluate(() => ({ frames: Module.vitrokFrames ?? 0, mounted: Module.vitrokSaves.mount })),
      { frames: 0, mounted: null }, 'the second tab started while the first played');

    await first.page.close();
    await waitForFirstFrame(second.page);
    assert.equal(await second.page.$('#loading'), null, 'the second tab still shows its message');
    await waitFor('the start screen in the second tab', 30, () => findButton(second.page, 'Music'));
    assert.equal(await musicPlays(second.page), false, 'the first tab\'s music switch was not kept');
    assert.deepEqual([...first.problems, ...second.problems].filter((problem) => !/favicon/.test(problem)), []);
  } finally {
    await session.close();
  }
});
