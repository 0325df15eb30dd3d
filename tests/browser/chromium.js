// Debian's chromium driven by puppeteer-core, for the browser tests and the benchmark of the
// report page: headless, with the network off (the browser's own requests resolve nowhere, the
// page is offline, and every request of a page other than for a file is refused and recorded),
// and without its sandbox only when run as root, where it cannot have one.
'use strict';

const fs = require('fs');
const puppeteer = require('puppeteer-core');

async function launch(executablePath, viewport) {
    const args = [
        '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--disable-default-apps', '--host-resolver-rules=MAP * ~NOTFOUND'
    ];
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    return puppeteer.launch({
        executablePath,
        headless: true,
        args,
        defaultViewport: viewport || {width: 1500, height: 1000},
        protocolTimeout: 600000
    });
}

// A new tab, its messages and refused requests collected in problems. Only file: and data: URLs
// are let through.
async function openTab(browser, problems, options) {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(!(options && options.noScript));
    await page.setOfflineMode(true);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const url = request.url();
        if (url.startsWith('file:') || url.startsWith('data:')) {
            request.continue();
        } else {
            problems.push('a request for ' + url);
            request.abort();
        }
    });
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn' || message.type() === 'warning') {
            problems.push('console ' + message.type() + ': ' + message.text());
        }
    });
    page.on('pageerror', (error) => problems.push('script error: ' + error.message));
    return page;
}

// The peak resident memory in kB of the browser's renderer processes (their VmHWM), read from /proc.
function rendererPeakKb(browserPid) {
    let peak = 0;
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^[0-9]+$/.test(entry)) {
            continue;
        }
        try {
            if (!fs.readFileSync('/proc/' + entry + '/cmdline', 'utf8').includes('--type=renderer')) {
                continue;
            }
            let pid = entry;
            let ours = false;
            for (let depth = 0; depth < 8 && pid !== '0' && pid !== '1'; depth++) {
                if (pid === String(browserPid)) {
                    ours = true;
                    break;
                }
                const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
                pid = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
            }
            if (ours) {
                const status = fs.readFileSync('/proc/' + entry + '/status', 'utf8');
                peak = Math.max(peak, Number(/VmHWM:\s+([0-9]+)/.exec(status)[1]));
            }
        } catch (error) {
            // The process ended while it was read.
        }
    }
    return peak;
}

module.exports = {
    launch,
    openTab,
    rendererPeakKb
};
