// How long a report page takes to become usable in headless Chromium, and the renderer's peak
// memory meanwhile:
//   node page_load.js CHROMIUM PAGE [FILTER]
// opens the page from its file with the network off, waits until its table has drawn its rows,
// then chooses FILTER ("test=hp": the filter's id and a value) and waits until the rows are
// redrawn, then sorts by the code now. Prints one JSON object: the seconds to the table drawn, to
// the filter applied (from opening), of the filter and of the sort, the calls shown, the page's
// size and the renderer's peak memory. A page without the table (an older one) counts as usable
// once loaded.
'use strict';

const fs = require('fs');
const path = require('path');
const {launch, openTab, rendererPeakKb} = require('../../tests/browser/chromium.js');

async function main() {
    const [browserPath, pagePath, filter] = process.argv.slice(2);
    const browser = await launch(browserPath, {width: 1500, height: 1000});
    const problems = [];
    let peak = 0;
    const sampler = setInterval(() => {
        peak = Math.max(peak, rendererPeakKb(browser.process().pid));
    }, 100);
    try {
        const page = await openTab(browser, problems);
        const started = Date.now();
        await page.goto('file://' + path.resolve(pagePath), {waitUntil: 'load', timeout: 900000});
        const hasTable = await page.evaluate(() => document.getElementById('calls-view') !== null);
        const result = {page: path.basename(pagePath), bytes: fs.statSync(pagePath).size};
        if (hasTable) {
            await page.waitForFunction(
                () => document.querySelector('.table-rows .grid-row') !== null,
                {polling: 'raf', timeout: 900000});
        }
        result.drawnSeconds = (Date.now() - started) / 1000;
        if (hasTable && filter) {
            const [id, value] = filter.split('=');
            const timing = await page.evaluate(async (filterId, filterValue) => {
                const select = document.querySelector('select[data-filter="' + filterId + '"]');
                const before = performance.now();
                select.value = filterValue;
                select.dispatchEvent(new Event('change'));
                await new Promise(requestAnimationFrame);
                const filtered = performance.now();
                document.querySelector('.table-head [data-column="code_now"]').click();
                await new Promise(requestAnimationFrame);
                return {
                    filter: (filtered - before) / 1000,
                    sort: (performance.now() - filtered) / 1000,
                    shown: document.querySelector('.shown-count').textContent
                };
            }, id, value);
            result.usableSeconds = (Date.now() - started) / 1000 - timing.sort;
            result.filterSeconds = timing.filter;
            result.sortSeconds = timing.sort;
            result.shown = timing.shown;
        } else {
            result.usableSeconds = result.drawnSeconds;
        }
        peak = Math.max(peak, rendererPeakKb(browser.process().pid));
        result.rendererPeakMB = Math.round(peak / 1024);
        result.problems = problems;
        console.log(JSON.stringify(result));
    } finally {
        clearInterval(sampler);
        await browser.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
