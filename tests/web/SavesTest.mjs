// The page's saves in IndexedDB. Two tabs of one browser share them, as two copies of the desktop
// program would share a data folder: the second tab says that the game is open in another one
// and does not start, so it writes nothing. The first tab is closed as it is, without being
// hidden first: what it changed is saved as it goes, and the second tab then starts from it.
// And a write that IndexedDB refused is made again with the next one.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  centreOf, findButton, findText, heard, loadPage, openBrowser, openPage, pageTime, savesWritten, setHidden,
  storedFiles, waitFor, waitForFirstFrame,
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

// IndexedDB refuses the first write-through that holds the folder's key (written once, when the
// page first starts): as a full disk or a closing browser would.
function refuseTheKeysFirstWrite() {
  window.refusedWrites = 0;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    if (key === '/vitrok/store.key') this.transaction.holdsTheKey = true;
    return put.call(this, value, key);
  };
  const commit = IDBTransaction.prototype.commit;
  IDBTransaction.prototype.commit = function () {
    if (this.holdsTheKey && window.refusedWrites === 0) {
      window.refusedWrites++;
      this.abort();
      return;
    }
    return commit.call(this);
  };
}

test('a write that IndexedDB refused goes with the next save', { timeout: 240000 }, async () => {
  const session = await openBrowser();
  try {
    const { page, problems } = await openPage(session, '', undefined, refuseTheKeysFirstWrite);
    await waitFor('the start screen', 30, () => findButton(page, 'Music'));
    await waitFor('a refused write', 30, () => page.evaluate(() => window.refusedWrites === 1));
    assert.equal((await storedFiles(page)).includes('/vitrok/store.key'), false, 'the refused write was made');

    assert.equal(await musicPlays(page), true, 'a new player hears no music');
    await page.touchscreen.tap(...Object.values(centreOf(await findButton(page, 'Music'))));
    assert.equal(await musicPlays(page), false, 'the music switch left the music on');
    await setHidden(page, true);
    await waitFor('the save to reach IndexedDB', 30, () => savesWritten(page));
    const stored = await storedFiles(page);
    for (const file of ['/vitrok/store.key', '/vitrok/ldata.data', '/vitrok/sdata.data']) {
      assert.ok(stored.includes(file), `${file} is not in IndexedDB: ${stored}`);
    }

    await page.reload();
    await waitForFirstFrame(page);
    await waitFor('the start screen after the reload', 30, () => findButton(page, 'Music'));
    assert.equal(await musicPlays(page), false, 'the saved music switch was lost');
    const refused = problems.filter((problem) => /could not be written to IndexedDB/.test(problem));
    assert.equal(refused.length, 1, `the refusal was not told once: ${problems}`);
    assert.deepEqual(problems.filter((problem) => !/favicon|could not be written/.test(problem)), []);
  } finally {
    await session.close();
  }
});
