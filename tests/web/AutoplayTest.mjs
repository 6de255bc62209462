// The page in a real browser with both sides played by bots (?autoplay): a level is played to
// its end and the result panel shows. The page is left at once, in the frame that showed the
// panel, without hiding the tab first: the next visit starts from the level the record reached.
// A second level is played; its coins, counted in when the bot closes the panel, are what the
// visit after a plain reload starts with.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  findText, levelAndCoins, openBrowser, openPage, shownTexts, storedFiles, waitFor, waitForFirstFrame,
} from './PageSupport.mjs';

// Plays an autoplayed level to its result panel and leaves the page for the start screen (no
// bots) in the same animation frame, before any reply from IndexedDB can arrive. The texts the
// panel showed.
async function playThenLeaveAtTheResult(session, query) {
  const { page, problems } = await openPage(session, query);
  const left = page.waitForNavigation({ timeout: 360000 });
  await page.evaluate(() => {
    const look = () => {
      const shown = JSON.parse(Module.UTF8ToString(Module.ccall('vitrok_shown', 'number', [], [])));
      if (!shown.some((item) => item.text === 'CONTINUE')) {
        requestAnimationFrame(look);
        return;
      }
      sessionStorage.setItem('result', JSON.stringify(shown.filter((item) => item.text).map((item) => item.text)));
      location.replace(location.pathname);
    };
    requestAnimationFrame(look);
  });
  await left;
  await waitForFirstFrame(page);
  const result = JSON.parse(await page.evaluate(() => sessionStorage.getItem('result')));
  return { page, problems, result };
}

test('a level end is kept by a page left at once, and the coins a level paid by a plain reload', { timeout: 600000 }, async () => {
  const session = await openBrowser();
  try {
    const { page, problems, result } = await playThenLeaveAtTheResult(session, '?autoplay&seed=3');
    const outcome = result.find((text) => /!$/.test(text));
    assert.ok(outcome, `the result panel names no outcome: ${result}`);
    assert.ok(result.some((text) => /^\+\d+$/.test(text)), `the result panel shows no coins: ${result}`);
    const reached = await waitFor('the level and the coins after the level end', 30, () => levelAndCoins(page));
    assert.equal(reached.level, outcome === 'Victory!' ? 'LEVEL 1' : 'LEVEL 0', `after "${outcome}"`);
    // A new record is first saved at its first level's end.
    assert.ok((await storedFiles(page)).includes('/vitrok/ldata.data'), 'the level end saved no record');

    await page.goto(session.url + '?autoplay&seed=4');
    await waitForFirstFrame(page);
    await waitFor('the second result panel', 360, () => findText(page, 'CONTINUE'));
    const shown = (await shownTexts(page)).map((text) => text.text);
    const paid = shown.find((text) => /^\+\d+$/.test(text));
    assert.ok(paid, `the result panel shows no coins: ${shown}`);
    if (process.env.VITROK_SCREENSHOT) {
      await page.screenshot({ path: process.env.VITROK_SCREENSHOT });
    }
    // The coins are counted in once the panel is closed, which the bot does.
    const earned = reached.coins + Number(paid.slice(1));
    await waitFor(`the ${earned} coins counted in`, 60, async () => (await levelAndCoins(page))?.coins === earned);
    await page.goto(session.url);
    await waitForFirstFrame(page);
    const next = await waitFor('the level and the coins of the next visit', 30, () => levelAndCoins(page));
    assert.equal(next.coins, earned, `the second level paid ${paid}`);
    assert.deepEqual(problems.filter((problem) => !/favicon/.test(problem)), []);
  } finally {
    await session.close();
  }
});
