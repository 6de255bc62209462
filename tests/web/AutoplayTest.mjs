// The page in a real browser with both sides played by bots (?autoplay): a level is played to
// its end, the result panel shows, and the coins it paid are what the next visit starts with.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { findText, levelAndCoins, shownTexts, openBrowser, openPage, savesWritten, setHidden, waitFor } from './PageSupport.mjs';

test('an autoplayed level ends with the result panel, and its coins are kept', { timeout: 420000 }, async () => {
  const session = await openBrowser();
  try {
    const { page, problems } = await openPage(session, '?autoplay&seed=3');
    await waitFor('the result panel', 360, () => findText(page, 'CONTINUE'));
    const shown = (await shownTexts(page)).map((text) => text.text);
    const outcome = await findText(page, /!$/);
    const paid = await findText(page, /^\+\d+$/);
    assert.ok(outcome, `the result panel names no outcome: ${shown}`);
    assert.ok(paid, `the result panel shows no coins: ${shown}`);
    if (process.env.VITROK_SCREENSHOT) {
      await page.screenshot({ path: process.env.VITROK_SCREENSHOT });
    }

    // The coins are counted in once the panel is closed, which the bot does.
    const earned = Number(paid.text.slice(1));
    await waitFor(`the ${earned} coins counted in`, 60, async () => (await levelAndCoins(page))?.coins === earned);
    const flushes = await page.evaluate(() => Module.vitrokSaves.flushes);
    await setHidden(page, true);
    await waitFor('the save to reach IndexedDB', 30, async () =>
      (await savesWritten(page)) && (await page.evaluate(() => Module.vitrokSaves.flushes)) > flushes);
    await page.goto(session.url);
    await waitFor('the first frame of the next visit', 60, () => page.evaluate(() => window.Module && Module.firstFrameMs));
    const next = await waitFor('the level and the coins of the next visit', 30, () => levelAndCoins(page));
    assert.equal(next.coins, earned, `${outcome.text} paid ${paid.text}`);
    assert.deepEqual(problems.filter((problem) => !/favicon/.test(problem)), []);
  } finally {
    await session.close();
  }
});
