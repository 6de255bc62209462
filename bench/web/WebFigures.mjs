// The web page's figures, each beside its goal:
//   - the download: the page's files as a server sends them gzipped;
//   - navigation to the first frame drawn, in headless Chromium, the median of repeated loads;
//   - one 60 Hz frame of a 300-unit battle, the Google Benchmark of bench/units compiled to
//     WebAssembly and run under node against the same benchmark run natively, in turns, so that
//     a change in the machine's load reaches both; medians of each and their ratio. Both time
//     the processor time the frame took (of the thread natively, of node's process in
//     WebAssembly), not the time it waited for a processor.
//
//   node bench/web/WebFigures.mjs [--repetitions N] [--only download|first-frame|battle]
//
// It reads what scripts/test builds: the desktop build in build/ and the web build in build-web/
// (VITROK_BUILD and VITROK_WEB_BUILD name others).
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const build = process.env.VITROK_BUILD || path.join(root, 'build');
const webBuild = process.env.VITROK_WEB_BUILD || path.join(root, 'build-web');
process.env.VITROK_PAGE ||= path.join(webBuild, 'page');
process.env.VITROK_NODE_MODULES ||= path.join(webBuild, 'node/node_modules');

const { values: options } = parseArgs({
  options: { repetitions: { type: 'string', default: '7' }, only: { type: 'string' } },
});
const repetitions = Number(options.repetitions);
if (!Number.isInteger(repetitions) || repetitions < 1) {
  console.error('WebFigures: --repetitions needs a whole number from 1');
  process.exit(2);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function spread(values, unit, digits = 0) {
  const fixed = (value) => value.toFixed(digits);
  return `median ${fixed(median(values))} ${unit} (${fixed(Math.min(...values))} to ${fixed(Math.max(...values))}, ` +
    `${values.length} runs)`;
}

function need(file, what) {
  if (!existsSync(file)) {
    console.error(`WebFigures: ${file} is missing: ${what}`);
    process.exit(1);
  }
}

function download() {
  const page = process.env.VITROK_PAGE;
  let total = 0;
  const parts = [];
  for (const name of ['index.html', 'vitrok.js', 'vitrok.wasm', 'vitrok.data']) {
    const file = path.join(page, name);
    need(file, 'run scripts/web --build');
    const bytes = readFileSync(file);
    const gzipped = gzipSync(bytes, { level: 9 }).length;
    total += gzipped;
    parts.push(`${name} ${(bytes.length / 1e6).toFixed(2)} MB -> ${(gzipped / 1e6).toFixed(2)} MB`);
  }
  console.log(`download, gzipped: ${(total / 1e6).toFixed(2)} MB (goal <= 8 MB)`);
  console.log(`  ${parts.join('; ')}`);
}

async function firstFrame() {
  const { openBrowser, openPage } = await import('../../tests/web/PageSupport.mjs');
  const session = await openBrowser();
  const times = [];
  try {
    // The first load fills the browser's own caches (the compiled wasm among them) as a
    // player's first visit does; it is reported apart.
    let first = 0;
    for (let run = 0; run <= repetitions; run++) {
      const { page } = await openPage(session);
      const ms = await page.evaluate(() => Module.firstFrameMs);
      await page.close();
      if (run === 0) first = ms;
      else times.push(ms);
    }
    console.log(`navigation to the first frame, headless Chromium (SwiftShader WebGL 2): first visit ` +
      `${first.toFixed(0)} ms; again ${spread(times, 'ms')}`);
  } finally {
    await session.close();
  }
}

// One run of the battle benchmark at 300 units: its frame time in microseconds and its counters.
function battleRun(command, args) {
  const result = spawnSync(command, [...args, '--benchmark_filter=^BattleFrameOf600/300/', '--benchmark_format=json'],
    { encoding: 'utf8', maxBuffer: 1 << 24 });
  if (result.status !== 0) {
    console.error(`WebFigures: ${command} ${args.join(' ')} failed:\n${result.stderr}`);
    process.exit(1);
  }
  const report = JSON.parse(result.stdout.slice(result.stdout.indexOf('{')));
  const run = report.benchmarks.find((entry) => entry.run_type === 'iteration');
  if (run.time_unit !== 'us') throw new Error(`the battle frame is timed in ${run.time_unit}`);
  return run;
}

function battle() {
  const native = path.join(build, 'bench/units/units_bench');
  const wasm = path.join(webBuild, 'bench/units/units_bench.js');
  need(native, 'run scripts/test');
  need(wasm, 'run scripts/web --build');
  // Node's fetch cannot read a file path, which the emscripten loader would try first.
  const runs = { native: [], wasm: [] };
  for (let run = 0; run < repetitions; run++) {
    runs.native.push(battleRun(native, []));
    runs.wasm.push(battleRun('node', ['--no-experimental-fetch', wasm]));
  }
  const times = (list) => list.map((entry) => entry.real_time);
  const counters = (list) => `${median(list.map((entry) => entry.pairs)).toFixed(0)} pairs, ` +
    `${median(list.map((entry) => entry.bullet_us_per_frame)).toFixed(0)} us of it in Bullet`;
  console.log(`300-unit battle frame, native: ${spread(times(runs.native), 'us')}; ${counters(runs.native)}`);
  console.log(`300-unit battle frame, WebAssembly under node: ${spread(times(runs.wasm), 'us')}; ${counters(runs.wasm)}`);
  const ratio = median(times(runs.wasm)) / median(times(runs.native));
  console.log(`WebAssembly / native: ${ratio.toFixed(2)} (goal <= 2)`);
}

const figures = { download, 'first-frame': firstFrame, battle };
if (options.only && !figures[options.only]) {
  console.error(`WebFigures: --only takes one of ${Object.keys(figures).join(', ')}`);
  process.exit(2);
}
for (const [name, figure] of Object.entries(figures)) {
  if (!options.only || options.only === name) await figure();
}
