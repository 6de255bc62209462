// The page in a real browser, played by hand, once with the fingers on a phone and once with the
// mouse in a desktop browser: sound starts with the first tap and the music switch silences the
// music; PLAY starts a battle; a block aimed by dragging and thrown by letting go paints a panel
// of the wall in the player's colour. Then the tab is hidden: the game saves and rests. A reload
// carries on from the record: the level, the coins, and the music still off.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  bluePixels, centreOf, desktop, findButton, findText, heard, levelAndCoins, openBrowser, openPage, pageTime, phone,
  savesWritten, setHidden, storedFiles, waitFor, waitForFirstFrame,
} from './PageSupport.mjs';

// The glass wall on a 390 × 844 portrait screen, in CSS pixels.
const wall = { x: 75, y: 320, width: 240, height: 135 };
// More than a panel's edge, less than a panel.
const paintedPanel = 400;
// A sample this loud is music; the mix of a quiet screen is all but silent.
const loud = 0.01;
const quiet = 0.001;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const inputs = [
  {
    name: 'fingers on a phone',
    screen: phone,
    tap: (page, at) => page.touchscreen.tap(at.x, at.y),
    async drag(page, from, to, steps) {
      await page.touchscreen.touchStart(from.x, from.y);
      for (let step = 1; step <= steps; step++) {
        await page.touchscreen.touchMove(from.x + ((to.x - from.x) * step) / steps, from.y + ((to.y - from.y) * step) / steps);
        await pause(50);
      }
      await page.touchscreen.touchEnd();
    },
  },
  {
    name: 'the mouse in a desktop browser',
    screen: desktop,
    tap: (page, at) => page.mouse.click(at.x, at.y),
    async drag(page, from, to, steps) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      for (let step = 1; step <= steps; step++) {
        await page.mouse.move(from.x + ((to.x - from.x) * step) / steps, from.y + ((to.y - from.y) * step) / steps);
        await pause(50);
      }
      await page.mouse.up();
    },
  },
];

// What the page queues to Web Audio over the next `ms`, after `settle` ms for a switch's effect
// and the sounds queued ahead to pass.
async function listen(page, ms, settle = 1000) {
  await pause(settle);
  const since = await pageTime(page);
  await pause(ms);
  return heard(page, since);
}

for (const input of inputs) {
  test(`${input.name}: the music switch, a thrown block paints a panel blue, and a reload keeps the record`,
    { timeout: 240000 }, async () => {
      const session = await openBrowser();
      try {
        const { page, problems } = await openPage(session, '', input.screen);
        const play = await waitFor('the start screen with PLAY', 30, () => findText(page, 'PLAY'));
        const music = await waitFor('the music switch', 10, () => findButton(page, 'Music'));
        const title = await findText(page, 'VITROK');
        const before = await waitFor('the level and the coins', 10, () => levelAndCoins(page));
        assert.equal(await bluePixels(page, wall) < paintedPanel, true, 'the wall is painted before any throw');

        // Browsers let a page make sound only after a tap; the first one starts the music.
        assert.equal((await heard(page)).buffers, 0, 'sound before the first tap');
        await input.tap(page, centreOf(title));
        const playing = await listen(page, 1000, 500);
        assert.ok(playing.peak > loud, `no music after the first tap: ${JSON.stringify(playing)}`);
        await input.tap(page, centreOf(music));
        // Listened to a second at a time until it is quiet: on a machine busy enough to hold the
        // page back, the switch's own click and what was queued before it play out late.
        let silenced;
        await waitFor('the music switch to silence the game', 15, async () => {
          silenced = await listen(page, 1000, 0);
          return silenced.buffers > 0 && silenced.peak < quiet;
        }).catch(() => {});
        assert.ok(silenced.buffers > 0 && silenced.peak < quiet, `the music switch left ${JSON.stringify(silenced)}`);

        await input.tap(page, centreOf(play));
        await waitFor('the battle to start', 30, async () => !(await findText(page, 'PLAY')));
        // Drag up from the lower part of the screen to aim, then let go. The launcher's first block
        // may not be ready yet on a slow machine, where a throw does nothing: the player throws again.
        await waitFor('a panel in the player\'s colour', 60, async () => {
          await input.drag(page, { x: 195, y: 700 }, { x: 195, y: 650 }, 10);
          return waitFor('the block to land', 8, async () => (await bluePixels(page, wall)) >= paintedPanel)
            .catch(() => false);
        });
        if (process.env.VITROK_SCREENSHOT && input.screen === phone) {
          await page.screenshot({ path: process.env.VITROK_SCREENSHOT });
        }

        // A hidden tab is focus lost: the game saves, the save reaches IndexedDB, nothing more is drawn.
        const flushes = await page.evaluate(() => Module.vitrokSaves.flushes);
        await setHidden(page, true);
        await waitFor('the save to reach IndexedDB', 30, async () =>
          (await savesWritten(page)) && (await page.evaluate(() => Module.vitrokSaves.flushes)) > flushes);
        const frames = await page.evaluate(() => Module.vitrokFrames);
        await pause(500);
        assert.equal(await page.evaluate(() => Module.vitrokFrames), frames, 'a hidden page still draws');
        const stored = await storedFiles(page);
        assert.ok(stored.includes('/vitrok/ldata.data') && stored.includes('/vitrok/sdata.data'),
          `IndexedDB holds no record and no settings: ${stored}`);

        await page.reload();
        await waitForFirstFrame(page);
        const after = await waitFor('the level and the coins after the reload', 30, () => levelAndCoins(page));
        assert.deepEqual(after, before);
        // The settings came back too: the music stays off until it is switched on again.
        await input.tap(page, centreOf(title));
        const stillOff = await listen(page, 1000, 500);
        assert.ok(stillOff.buffers > 0 && stillOff.peak < quiet, `music after the reload: ${JSON.stringify(stillOff)}`);
        await input.tap(page, centreOf(await findButton(page, 'Music')));
        const back = await listen(page, 1000);
        assert.ok(back.peak > loud, `the music switch did not bring the music back: ${JSON.stringify(back)}`);
        assert.deepEqual(problems.filter((problem) => !/favicon/.test(problem)), []);
      } finally {
        await session.close();
      }
    });
}
