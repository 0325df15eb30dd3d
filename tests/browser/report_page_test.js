// The report page of qrv in a real browser: Debian's chromium, driven by puppeteer-core, opens
// each page from its file with the network off (tests/browser/chromium.js). What the page shows is
// compared with what the same run of qrv writes as JSON.
//
//   node report_page_test.js small CHROMIUM WORK QRV GOLDEN_LOG
//       replay pages of the golden log, of copies of it (one code changed; a hostile text; many
//       calls), and explain's page: the table, its filters, order, search, links, charts, the
//       fragment, the view without script
//   node report_page_test.js large CHROMIUM WORK QRV FRAMES_CSV LIBRARY
//       a batch page of 100,000 rows judged by LIBRARY (a stand-in that answers at once, so that
//       the time is the page's and not the log's): every call reachable, filters over them all
//
// Every page must load without a console error or warning and without any request but its file.
// Exits 1 when a check fails, naming what it found.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {launch, openTab} = require('./chromium.js');

// ---- qrv and what it writes ----

function runQrv(qrv, args, expectedStatuses) {
    const done = childProcess.spawnSync(qrv, args, {encoding: 'utf8', maxBuffer: 1 << 30});
    if (!expectedStatuses.includes(done.status)) {
        throw new Error('qrv ' + args.join(' ') + ' ended with ' + done.status + ': ' + done.stderr);
    }
    return done;
}

// The names of the engine's tests, as qrv codes lists them.
function engineTests(qrv) {
    return runQrv(qrv, ['codes', '--format', 'json'], [0])
        .stdout.split('\n')
        .filter((line) => line)
        .map((line) => JSON.parse(line).test);
}

// The calls of a replay as its JSON gives them, and its page.
function replay(context, name, log) {
    const page = path.join(context.work, name + '.html');
    const done = runQrv(context.qrv, ['replay', '--format', 'json', '--html', page, log], [0, 7]);
    const calls = done.stdout.split('\n').filter((line) => line).map((line) => JSON.parse(line));
    const summary = done.stderr.split('\n')
                        .filter((line) => line.startsWith('qrv replay: '))
                        .map((line) => line.slice('qrv replay: '.length));
    return {page, calls, summary};
}

// ---- The page ----

async function open(context, file, options) {
    const tab = await openTab(context.browser, context.problems, options);
    tab.on('dialog', (dialog) => {
        context.problems.push('a dialog opened: ' + dialog.message());
        dialog.dismiss();
    });
    await tab.goto('file://' + file + ((options && options.fragment) || ''), {waitUntil: 'load'});
    if (!(options && options.noScript)) {
        await frame(tab);
    }
    return tab;
}

function frame(tab) {
    return tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// The rows the table has drawn, each with its call's index, its classes, whether it is in the
// table's view, and its cells by header.
async function drawnRows(tab) {
    return tab.evaluate(() => {
        const headers =
            Array.from(document.querySelectorAll('.table-head .cell')).map((cell) => cell.textContent);
        const view = document.querySelector('.table-scroll').getBoundingClientRect();
        return Array.from(document.querySelectorAll('.table-rows .grid-row')).map((row) => {
            const box = row.getBoundingClientRect();
            const cells = {};
            Array.from(row.children).forEach((cell, i) => {
                cells[headers[i]] = cell.textContent;
            });
            return {
                call: Number(row.dataset.call),
                classes: row.className,
                cells,
                inView: box.top >= view.top && box.bottom <= view.bottom && box.top >= 0 &&
                    box.bottom <= window.innerHeight
            };
        });
    });
}

async function shownCount(tab) { return tab.$eval('.shown-count', (element) => element.textContent); }

// The legend's counts of a test, by code.
async function legendCounts(tab, test) {
    return tab.$$eval(
        'figure.test-codes[data-test="' + test + '"] tbody tr',
        (rows) => Object.fromEntries(
            rows.map((row) => [row.dataset.code, Number(row.querySelector('.count').textContent)])));
}

function expectedLegendCounts(calls, test) {
    const counts = {};
    for (const call of calls) {
        if (call.test === test && call.code_now !== null) {
            counts[call.code_now] = (counts[call.code_now] || 0) + 1;
        }
    }
    return counts;
}

function compareCounts(problems, what, shown, expected) {
    for (const [code, count] of Object.entries(shown)) {
        if (count !== (expected[code] || 0)) {
            problems.push(
                what + ': the legend counts ' + count + ' calls of code ' + code + ', the JSON ' +
                (expected[code] || 0));
        }
    }
}

function sourceOf(call) { return path.basename(call.file) + ':' + call.line; }

// What the JSON's text field shows in the table: the text, "not known" when the log does not
// tell it for certain, or "null".
function expectedText(call, field) {
    if (call.uncertain.includes(field)) {
        return 'not known';
    }
    return call[field] === null ? 'null' : call[field];
}

function countOf(calls, predicate) { return calls.filter(predicate).length; }

// ---- The checks of the small pages ----

const smallChecks = [
    [
        'the page needs nothing from anywhere else',
        async (context, problems) => {
            const html = fs.readFileSync(context.golden.page, 'utf8');
            const external = /(<link|<img|<iframe|@import|url\(|\bsrc=|href="(?!#))/i.exec(html);
            if (external) {
                problems.push('the page refers to something outside itself: ' + external[0]);
            }
            if (!/<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'sha256-/
                     .test(html)) {
                problems.push('the page has no content security policy that forbids every request');
            }
            const requests = [];
            const tab = await open(context, context.golden.page);
            tab.on('request', (request) => {
                // The browser's own pictures of its controls (a time input's calendar) come as data: URLs.
                if (!request.url().startsWith('data:')) {
                    requests.push(request.url());
                }
            });
            await tab.reload({waitUntil: 'load'});
            if (requests.length !== 1) {
                problems.push('loading the page asked for ' + requests.join(', '));
            }
            await tab.close();
        }
    ],

    [
        'the table shows every call as the JSON has it',
        async (context, problems) => {
            const {page, calls} = context.golden;
            const tab = await open(context, page);
            if (await shownCount(tab) !== calls.length + ' calls') {
                problems.push(
                    'the count says "' + await shownCount(tab) + '" for ' + calls.length + ' calls');
            }
            const rows = await drawnRows(tab);
            if (rows.length !== calls.length) {
                problems.push(rows.length + ' rows drawn for ' + calls.length + ' calls');
            }
            for (const row of rows) {
                const call = calls[row.call];
                const expected = {
                    '#': String(row.call + 1),
                    source: sourceOf(call),
                    time: call.time,
                    test: call.test || '',
                    ECU: expectedText(call, 'ecu'),
                    vehicle: expectedText(call, 'vehicle'),
                    cal: expectedText(call, 'cal'),
                    size: call.size === null ? '' : String(call.size),
                    'code then': call.code_then === null ? '' : String(call.code_then),
                    'code now': call.code_now === null ? '' : String(call.code_now),
                    agreement: call.agreement,
                    'meaning then': call.meaning_then || '',
                    'meaning now': call.meaning_now || ''
                };
                for (const [header, text] of Object.entries(expected)) {
                    if (row.cells[header] !== text) {
                        problems.push(
                            'call ' + (row.call + 1) + ': ' + header + ' shows "' + row.cells[header] +
                            '", the JSON has "' + text + '"');
                    }
                }
            }
            await tab.close();
        }
    ],

    [
        'filtering by ECU shows only its calls, and the counts follow',
        async (context, problems) => {
            const {page, calls} = context.golden;
            const tab = await open(context, page);
            const everyCall = await legendCounts(tab, 'comp');
            await tab.select('select[data-filter="ecu"]', 'KR5M');
            await frame(tab);
            const ours = calls.filter((call) => call.ecu === 'KR5M');
            const shown = await shownCount(tab);
            if (shown !== ours.length + ' of ' + calls.length + ' calls') {
                problems.push(
                    'with ECU KR5M the count says "' + shown + '"; the JSON has ' + ours.length +
                    ' such calls');
            }
            const rows = await drawnRows(tab);
            if (rows.length !== ours.length || rows.some((row) => row.cells.ECU !== 'KR5M')) {
                problems.push('with ECU KR5M the table shows ' + rows.map((row) => row.cells.ECU).join(', '));
            }
            const filtered = await legendCounts(tab, 'comp');
            compareCounts(problems, 'ECU KR5M', filtered, expectedLegendCounts(ours, 'comp'));
            if (JSON.stringify(filtered) === JSON.stringify(everyCall)) {
                problems.push('the compression counts did not change with the filter');
            }
            if (!tab.url().endsWith('#ecu=KR5M')) {
                problems.push('the fragment is not the filter: ' + tab.url());
            }
            await tab.close();
        }
    ],

    [
        'sorting by the code now orders the rows, both ways',
        async (context, problems) => {
            const {page, calls} = context.many;
            const tab = await open(context, page);
            await tab.$eval('#calls', (section) => section.scrollIntoView());
            const key = (call) => (call.code_now === null ? -Infinity : call.code_now);
            const indices = calls.map((_, i) => i);
            for (const [clicks, sign] of [[1, 1], [1, -1]]) {
                for (let i = 0; i < clicks; i++) {
                    await tab.click('.table-head .cell[data-column="code_now"]');
                }
                await frame(tab);
                const expected =
                    indices.slice().sort((a, b) => sign * (key(calls[a]) - key(calls[b]) || 0) || a - b);
                const rows = (await drawnRows(tab)).filter((row) => row.inView);
                const wanted = expected.slice(0, rows.length);
                if (rows.length < 10 || rows.some((row, i) => row.call !== wanted[i])) {
                    problems.push(
                        (sign > 0 ? 'ascending' : 'descending') + ': the rows in view are calls ' +
                        rows.map((row) => row.call + 1).join(' ') + ', expected ' +
                        wanted.map((i) => i + 1).join(' '));
                }
                const order = await tab.$eval(
                    '.table-head .cell[data-column="code_now"]', (cell) => cell.getAttribute('aria-sort'));
                if (order !== (sign > 0 ? 'ascending' : 'descending')) {
                    problems.push('the header of the code now says ' + order);
                }
            }
            await tab.close();
        }
    ],

    [
        'a disagreement links to its row, deep in the table',
        async (context, problems) => {
            const {page, calls} = context.many;
            const differing = calls.findIndex((call) => call.agreement === 'different');
            const tab = await open(context, page);
            const links =
                await tab.$$eval('#disagreements a[href^="#call="]', (all) => all.map((a) => a.textContent));
            if (links.length !== countOf(calls, (call) => call.agreement === 'different') ||
                links[0] !== String(differing + 1)) {
                problems.push(
                    'the disagreements link ' + links.join(', ') + '; the JSON has call ' + (differing + 1));
            }
            await tab.click('#disagreements a[href^="#call="]');
            await frame(tab);
            await frame(tab);
            const row = (await drawnRows(tab)).find((drawn) => drawn.call === differing);
            if (!row || !row.inView || !row.classes.includes('target') || !row.classes.includes('open')) {
                problems.push(
                    'after the link, call ' + (differing + 1) + ' is ' +
                    (row ? JSON.stringify(row) : 'not drawn'));
            }
            if (!tab.url().endsWith('#call=' + (differing + 1))) {
                problems.push('after the link the address is ' + tab.url());
            }
            const drawn = await tab.$$eval('.table-rows .grid-row', (all) => all.length);
            if (drawn > 100) {
                problems.push(
                    drawn + ' rows exist for a view of a few dozen: the table draws more than it shows');
            }
            await tab.close();
        }
    ],

    [
        'a call\'s chart shows its values and their limits',
        async (context, problems) => {
            const {page, calls} = context.golden;
            const tab = await open(context, page);
            const charted =
                calls.map((call, i) => [call, i])
                    .filter(
                        ([call]) => call.code_now !== null && call.code_now !== 255 && call.frame !== null);
            if (charted.length < 3) {
                problems.push('the golden log has only ' + charted.length + ' calls with a verdict');
            }
            for (const [call, index] of charted) {
                const explained =
                    JSON.parse(runQrv(
                                   context.qrv,
                                   [
                                       'explain', call.test, '--ecu', call.ecu, '--vehicle', call.vehicle,
                                       '--cal', call.cal, '--hex', call.frame, '--format', 'json'
                                   ],
                                   [0])
                                   .stdout);
                await tab.evaluate((row) => {
                    location.hash = 'call=' + row;
                }, index + 1);
                await frame(tab);
                await frame(tab);
                const chart = await tab.evaluate((row) => {
                    const detail = document.querySelector('.detail[data-call="' + row + '"]');
                    if (!detail || !detail.querySelector('svg.values-chart')) {
                        return null;
                    }
                    return {
                        limits: Array.from(detail.querySelectorAll('svg text.limit'))
                                    .map((text) => text.textContent),
                        values:
                            Array.from(detail.querySelectorAll('svg g.within, svg g.out')).map((group) => {
                                const texts = group.querySelectorAll('text');
                                return {
                                    name: texts[0].textContent,
                                    out: group.classList.contains('out'),
                                    note: texts[texts.length - 1].textContent
                                };
                            })
                    };
                }, index);
                if (!chart) {
                    problems.push('call ' + (index + 1) + ' has no chart');
                    continue;
                }
                const near = (text, number) =>
                    Math.abs(parseFloat(text) - number) <= 5e-4 * Math.max(Math.abs(number), 1);
                explained.values.forEach((value, i) => {
                    const shown = chart.values[i];
                    const numbers = shown ? shown.note.match(/-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?/g) : [];
                    const limits =
                        (value.min === null ? [] : [value.min]).concat(value.max === null ? [] : [value.max]);
                    const shared = chart.limits.length > 0;
                    const limitsShown = shared ? chart.limits : numbers.slice(1, 1 + limits.length);
                    if (!shown || shown.name !== value.name || !near(numbers[0], value.value) ||
                        shown.out === value.within || limitsShown.length !== limits.length ||
                        limitsShown.some((text, j) => !near(text, limits[j]))) {
                        problems.push(
                            'call ' + (index + 1) + ': the chart shows ' + JSON.stringify(shown) +
                            ' with limits ' + JSON.stringify(limitsShown) + ', explain has ' +
                            JSON.stringify(value));
                    }
                });
                if (chart.values.length !== explained.values.length) {
                    problems.push(
                        'call ' + (index + 1) + ': ' + chart.values.length + ' values charted, explain has ' +
                        explained.values.length);
                }
            }
            const uncharted = calls.findIndex((call) => call.code_now === null);
            await tab.evaluate((row) => {
                location.hash = 'call=' + row;
            }, uncharted + 1);
            await frame(tab);
            const note =
                await tab.$eval('.detail .no-chart', (element) => element.textContent).catch(() => null);
            if (!note || !note.startsWith('no chart: ')) {
                problems.push('call ' + (uncharted + 1) + ', not re-judged, says ' + note);
            }
            await tab.close();
        }
    ],

    [
        'the fragment restores filters, order and the open call',
        async (context, problems) => {
            const {page, calls} = context.golden;
            const tab = await open(context, page, {fragment: '#ecu=KR5M&sort=-code_now&call=12'});
            const state = await tab.evaluate(
                () => ({
                    ecu: document.querySelector('select[data-filter="ecu"]').value,
                    order: document.querySelector('.table-head .cell[data-column="code_now"]')
                               .getAttribute('aria-sort'),
                    open:
                        Array.from(document.querySelectorAll('.detail')).map((detail) => detail.dataset.call),
                }));
            const ours = countOf(calls, (call) => call.ecu === 'KR5M');
            if (state.ecu !== 'KR5M' || state.order !== 'descending' || state.open.join() !== '11' ||
                await shownCount(tab) !== ours + ' of ' + calls.length + ' calls') {
                problems.push(
                    'the fragment gave ' + JSON.stringify(state) + ', "' + await shownCount(tab) + '"');
            }
            for (const [fragment, expected] of [
                     [
                         '#ecu=%00',
                         countOf(calls, (call) => call.ecu === null && !call.uncertain.includes('ecu'))
                     ],
                     ['#q=FORGED', countOf(calls, (call) => (call.vehicle || '').includes('forged'))],
                     [
                         '#since=2017-04-05T09%3A04%3A00',
                         countOf(calls, (call) => call.time >= '05/04/2017 09:04:00')
                     ],
                     [
                         '#test=comp&code_now=17',
                         countOf(calls, (call) => call.test === 'comp' && call.code_now === 17)
                     ],
            ]) {
                await tab.evaluate((wanted) => {
                    location.hash = wanted;
                }, fragment);
                await frame(tab);
                const rows = (await drawnRows(tab)).length;
                if (rows !== expected || expected === 0) {
                    problems.push(fragment + ' shows ' + rows + ' calls, the JSON has ' + expected);
                }
            }
            await tab.close();
        }
    ],

    [
        'a code\'s bar filters by it, and tells its meaning',
        async (context, problems) => {
            const {page, calls} = context.golden;
            const tab = await open(context, page);
            const title = await tab.$eval(
                'figure[data-test="comp"] g.code[data-code="17"] title', (t) => t.textContent);
            const meaning =
                calls.find((call) => call.test === 'comp' && call.code_now === 17).meaning_now;
            if (title !== '17: ' + meaning + ' (2 calls)') {
                problems.push('the bar of code 17 says "' + title + '"');
            }
            await tab.click('figure[data-test="comp"] g.code[data-code="17"]');
            await frame(tab);
            const expected = countOf(calls, (call) => call.test === 'comp' && call.code_now === 17);
            if (await shownCount(tab) !== expected + ' of ' + calls.length + ' calls' ||
                !tab.url().endsWith('#test=comp&code_now=17')) {
                problems.push('the bar of code 17 shows "' + await shownCount(tab) + '" at ' + tab.url());
            }
            await tab.close();
        }
    ],

    [
        'without script: the summary, the counts, the disagreements and a note',
        async (context, problems) => {
            const {page, calls, summary} = context.changed;
            const tab = await open(context, page, {noScript: true});
            const view = await tab.evaluate(
                () => ({
                    summary:
                        Array.from(document.querySelectorAll('ul.summary li')).map((li) => li.textContent),
                    note: document.body.innerText.includes('needs script'),
                    table: !document.getElementById('calls-view').hidden,
                    listed: Array.from(document.querySelectorAll('#disagreements tbody tr'))
                                .map((row) => Array.from(row.cells).map((cell) => cell.textContent)),
                }));
            if (view.summary.join('\n') !== summary.join('\n')) {
                problems.push(
                    'the summary reads ' + JSON.stringify(view.summary) + ', qrv said ' +
                    JSON.stringify(summary));
            }
            if (!view.note || view.table) {
                problems.push(
                    'without script the page ' + (view.note ? '' : 'has no note that the table needs it') +
                    (view.table ? ' shows the table' : ''));
            }
            const differing =
                calls.map((call, i) => [call, i]).filter(([call]) => call.agreement === 'different');
            if (view.listed.length !== differing.length ||
                view.listed.some(
                    (cells, i) => cells[0] !== String(differing[i][1] + 1) ||
                        cells[7] !== String(differing[i][0].code_then) ||
                        cells[8] !== differing[i][0].meaning_then ||
                        cells[9] !== String(differing[i][0].code_now) ||
                        cells[10] !== differing[i][0].meaning_now)) {
                problems.push('the disagreements listed are ' + JSON.stringify(view.listed));
            }
            for (const test of engineTests(context.qrv)) {
                compareCounts(
                    problems, 'without script, ' + test, await legendCounts(tab, test),
                    expectedLegendCounts(calls, test));
            }
            await tab.close();
        }
    ],

    [
        'a log\'s text cannot end the data or run as script',
        async (context, problems) => {
            const {page, calls} = context.hostile;
            const tab = await open(context, page);
            const hostile = calls.findIndex((call) => (call.ecu || '').includes('</script>'));
            const rows = await drawnRows(tab);
            const row = rows.find((drawn) => drawn.call === hostile);
            if (hostile < 0 || !row || row.cells.ECU !== calls[hostile].ecu || rows.length !== calls.length) {
                problems.push(
                    'the hostile ECU text shows as ' + (row ? JSON.stringify(row.cells.ECU) : 'nothing'));
            }
            const scripts = await tab.$$eval('script', (all) => all.length);
            if (scripts !== 1) {
                problems.push(
                    'the page holds ' + scripts + ' script elements once loaded, its own alone expected');
            }
            await tab.close();
        }
    ],

    [
        'explain\'s page opens its one call with its chart',
        async (context, problems) => {
            const call = context.golden.calls.find((c) => c.code_now === 17);
            const page = path.join(context.work, 'explain.html');
            runQrv(
                context.qrv,
                [
                    'explain', call.test, '--ecu', call.ecu, '--vehicle', call.vehicle, '--cal', call.cal,
                    '--hex', call.frame, '--html', page
                ],
                [0]);
            const tab = await open(context, page);
            const chart = await tab.$$eval('.detail svg.values-chart g.out', (groups) => groups.length);
            if (chart !== 1) {
                problems.push('explain\'s page shows ' + chart + ' values out of limits, 1 expected');
            }
            await tab.close();
        }
    ],

    [
        'the page is drawn: its screenshot is not blank',
        async (context, problems) => {
            const tab = await open(context, context.changed.page, {fragment: '#ecu=KR5M&call=2'});
            const file = path.join(context.work, 'changed.png');
            await tab.screenshot({path: file, fullPage: true});
            await tab.close();
            const blank = await context.browser.newPage();
            const ink = await blank.evaluate(async (data) => {
                const image = new Image();
                image.src = 'data:image/png;base64,' + data;
                await image.decode();
                const canvas = document.createElement('canvas');
                canvas.width = image.width;
                canvas.height = image.height;
                const drawing = canvas.getContext('2d');
                drawing.drawImage(image, 0, 0);
                const pixels = drawing.getImageData(0, 0, image.width, image.height).data;
                const colours = new Set();
                let inked = 0;
                for (let i = 0; i < pixels.length; i += 4 * 7) {
                    colours.add(pixels[i] + ',' + pixels[i + 1] + ',' + pixels[i + 2]);
                    inked += pixels[i] + pixels[i + 1] + pixels[i + 2] < 765 ? 1 : 0;
                }
                return {colours: colours.size, share: inked / (pixels.length / 28)};
            }, fs.readFileSync(file).toString('base64'));
            await blank.close();
            if (ink.colours < 8 || ink.share < 0.02) {
                problems.push('the screenshot ' + file + ' looks blank: ' + JSON.stringify(ink));
            }
        }
    ],
];

// Copies of the golden log: one code changed by hand; an ECU text that tries to end the page's
// data; and the log over and over with one code changed near its end.
function makeLogs(context, golden) {
    const content = fs.readFileSync(golden, 'latin1');
    const write = (name, text) => {
        const file = path.join(context.work, name);
        fs.writeFileSync(file, text, 'latin1');
        return file;
    };
    const changed = content.replace('ReturnValue : 0x11', 'ReturnValue : 0x12');
    const hostile = content.replace('ECU : KR3L', 'ECU : </script><script>alert(1)</script><!--');
    const copies = [];
    for (let i = 0; i < 300; i++) {
        copies.push(i === 290 ? changed : content);
    }
    return {
        golden: write('golden_log.txt', content),
        changed: write('changed_log.txt', changed),
        hostile: write('hostile_log.txt', hostile),
        many: write('many_log.txt', copies.join(''))
    };
}

async function small(context, golden) {
    const logs = makeLogs(context, golden);
    for (const name of Object.keys(logs)) {
        context[name] = replay(context, name, logs[name]);
    }
    return smallChecks;
}

// A batch of 100,000 rows, the rows of the examples over and over.
async function large(context, frames, library) {
    const rows = fs.readFileSync(frames, 'utf8')
                     .split('\n')
                     .filter((line) => line && !line.startsWith('#') && !line.startsWith('test'));
    const batch = path.join(context.work, 'large.csv');
    const lines = ['test,ecu,vehicle,cal,frame'];
    for (let i = 0; i < 100000; i++) {
        lines.push(rows[i % rows.length]);
    }
    fs.writeFileSync(batch, lines.join('\n') + '\n');
    const page = path.join(context.work, 'large.html');
    runQrv(context.qrv, ['--lib', library, 'batch', '--html', page, batch], [0]);
    console.log('page of 100000 calls: ' + fs.statSync(page).size + ' bytes');
    const tests = lines.slice(1).map((line) => line.split(',')[0]);
    return [[
        'every one of 100,000 calls can be reached and filtered',
        async (ctx, problems) => {
            const tab = await open(ctx, page);
            if (await shownCount(tab) !== '100000 calls') {
                problems.push('the count says "' + await shownCount(tab) + '"');
            }
            await tab.$eval('.table-scroll', (scroller) => {
                document.getElementById('calls').scrollIntoView();
                scroller.scrollTop = scroller.scrollHeight;
            });
            await frame(tab);
            await frame(tab);
            const last = (await drawnRows(tab)).filter((row) => row.inView).pop();
            if (!last || last.cells['#'] !== '100000' || last.cells.source !== batch + ':100001') {
                problems.push('at the end of the table the last row is ' + JSON.stringify(last));
            }
            await tab.select('select[data-filter="test"]', 'hp');
            await frame(tab);
            const hp = tests.filter((test) => test === 'hp').length;
            if (await shownCount(tab) !== hp + ' of 100000 calls') {
                problems.push(
                    'with the test hp the count says "' + await shownCount(tab) + '", the batch has ' + hp);
            }
            const drawn = await tab.$$eval('.table-rows .grid-row', (all) => all.length);
            if (drawn > 100) {
                problems.push(drawn + ' rows exist for a view of a few dozen');
            }
            await tab.close();
        }
    ]];
}

async function main() {
    const [mode, chromium, work, qrv, input, library] = process.argv.slice(2);
    fs.rmSync(work, {recursive: true, force: true});
    fs.mkdirSync(work, {recursive: true});
    const context = {work: path.resolve(work), qrv, problems: []};
    const checks = await (mode === 'large' ? large : small)(context, input, library);
    context.browser = await launch(chromium);
    let failed = 0;
    try {
        for (const [name, check] of checks) {
            const problems = [];
            try {
                await check(context, problems);
            } catch (error) {
                problems.push('the check stopped: ' + error.stack);
            }
            problems.push(...context.problems.splice(0));
            console.log((problems.length ? 'FAILED ' : 'ok     ') + name);
            for (const problem of problems) {
                console.log('       ' + problem);
            }
            failed += problems.length ? 1 : 0;
        }
    } finally {
        await context.browser.close();
    }
    console.log(
        'report page (' + mode +
        '): ' + (failed ? failed + ' of ' + checks.length + ' checks failed' : 'every check passed'));
    process.exit(failed ? 1 : 0);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
