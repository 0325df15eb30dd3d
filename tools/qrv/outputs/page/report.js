// The report page of qrv: the table of every call with its filters, sorting and search, the calls
// per code that follow them, and each call's chart of its values against their limits, drawn when
// the call is opened. The tool embeds this file into the page; the calls are the JSON of the
// element "page-data" (tools/qrv/outputs/page_data.h describes it). The table draws only the rows
// in view, so that the page's cost does not grow with its calls. The state of the view (filters,
// order, the open call) is the URL's fragment, so that a link shows the same view.
(function() {
'use strict';

const SVG_NAMESPACE = 'http://www.w3.org/2000/svg';
const ROW_HEIGHT = 22;
const EXTRA_ROWS = 6;  // drawn beyond each edge of the view, so that a scroll meets drawn rows
// The tallest the table's scrolled space is made: browsers cap an element's height, so beyond
// this the scroll position stands for a proportion of the rows.
const MOST_SPACE = 8000000;
const NULL_TEXT = -1;
const UNKNOWN_TEXT = -2;
// How the table shows an argument without a text.
const ARGUMENT_STYLES = {
    [NULL_TEXT]: ' null',
    [UNKNOWN_TEXT]: ' unknown'
};
// How a filter and the fragment name a field without a text or a code: never a text of a log,
// which writes control bytes as \xNN.
const NULL_VALUE = '\u0000';
const UNKNOWN_VALUE = '\u0001';
const STATE_KEYS = [
    'test', 'ecu', 'vehicle', 'cal', 'code_then', 'code_now', 'agreement', 'file', 'since', 'until', 'q',
    'sort', 'call'
];
const COLOURS = {
    within: '#2e8b57',
    out: '#c0392b',
    window: '#d8eedf',
    limit: '#333333',
    codeOut: '#e67e22',
    none: '#999999',
    zero: '#888888'
};
// The bars of the codes by their kind: within limits, out of limits, no verdict.
const CODE_COLOURS = {
    within: COLOURS.within,
    out: COLOURS.codeOut,
    none: COLOURS.none
};

// Orders texts by their code units, as the tool and a spreadsheet's plain sort do.
function compareTexts(a, b) {
    if (a === b) {
        return 0;
    }
    return a < b ? -1 : 1;
}

// ---- Numbers and times, written as the tool writes them ----

function stripZeros(text) { return text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text; }

// C's "%.4g": four significant digits, rounded half to even on the number's exact value (the
// hundred digits of toExponential(99) are exact for the values of the tests).
function fourDigits(x) {
    const exact = Math.abs(x).toExponential(99);
    const at = exact.indexOf('e');
    let exponent = Number(exact.slice(at + 1));
    const digits = exact.slice(0, at).replace('.', '');
    let head = digits.slice(0, 4);
    const rest = digits.slice(4);
    const up =
        rest[0] > '5' || (rest[0] === '5' && (/[1-9]/.test(rest.slice(1)) || Number(head[3]) % 2 === 1));
    if (up) {
        head = String(Number(head) + 1);
        if (head.length > 4) {
            head = head.slice(0, 4);
            exponent += 1;
        }
    }
    let text;
    if (exponent < -4 || exponent >= 4) {
        const size = Math.abs(exponent);
        text = stripZeros(head[0] + '.' + head.slice(1)) + 'e' + (exponent < 0 ? '-' : '+') +
            (size < 10 ? '0' : '') + size;
    } else if (exponent >= 0) {
        text = stripZeros(head.slice(0, exponent + 1) + '.' + head.slice(exponent + 1));
    } else {
        text = stripZeros(`0.${'0'.repeat(-exponent - 1)}${head}`);
    }
    return (x < 0 ? '-' : '') + text;
}

// A number as the charts write it: integers as they are, fractions with four significant digits.
function chartNumber(x) {
    if (!Number.isFinite(x)) {
        return Number.isNaN(x) ? 'nan' : x > 0 ? 'inf' : '-inf';
    }
    if (Number.isInteger(x) && Math.abs(x) < 1e9) {
        return Object.is(x, -0) ? '-0' : String(x);
    }
    return fourDigits(x);
}

// Days since 01/01/1970 of a date of the proleptic Gregorian calendar, and back.
function daysFromCivil(year, month, day) {
    const y = month <= 2 ? year - 1 : year;
    const era = Math.floor(y / 400);
    const yearOfEra = y - era * 400;
    const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
    const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

function civilFromDays(days) {
    const z = days + 719468;
    const era = Math.floor(z / 146097);
    const dayOfEra = z - era * 146097;
    const yearOfEra = Math.floor(
        (dayOfEra - Math.floor(dayOfEra / 1460) + Math.floor(dayOfEra / 36524) -
         Math.floor(dayOfEra / 146096)) /
        365);
    const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
    const monthIndex = Math.floor((5 * dayOfYear + 2) / 153);
    const day = dayOfYear - Math.floor((153 * monthIndex + 2) / 5) + 1;
    const month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return [yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day];
}

function twoDigits(number) { return (number < 10 ? '0' : '') + number; }

function clockOf(seconds) {
    const days = Math.floor(seconds / 86400);
    const rest = seconds - days * 86400;
    const [year, month, day] = civilFromDays(days);
    return {
        year,
        month,
        day,
        hour: Math.floor(rest / 3600),
        minute: Math.floor(rest % 3600 / 60),
        second: rest % 60
    };
}

// "05/04/2017 09:03:07", as the log writes a time.
function logTime(seconds) {
    const t = clockOf(seconds);
    return twoDigits(t.day) + '/' + twoDigits(t.month) + '/' + t.year + ' ' + twoDigits(t.hour) + ':' +
        twoDigits(t.minute) + ':' + twoDigits(t.second);
}

// "2017-04-05T09:03:07" (as a time input writes it) as seconds since 01/01/1970 00:00:00.
function inputSeconds(text) {
    const parts = /^(\d{4,6})-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d))?$/.exec(text || '');
    if (!parts) {
        return null;
    }
    const [year, month, day, hour, minute, second] = parts.slice(1).map((part) => Number(part || 0));
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// ---- The page's data ----

function readCalls() {
    const holder = document.getElementById('page-data');
    const data = JSON.parse(holder.textContent);
    holder.remove();  // its text is not needed again
    const count = data.count;
    const calls = {
        count,
        columns: data.columns,
        tests: data.tests,
        legend: data.legend,
        texts: data.texts,
        reasons: data.reasons,
        shapes: data.shapes,
        kinds: data.kinds.map((k) => ({
                                  file: k[0],
                                  test: k[1],
                                  ecu: k[2],
                                  vehicle: k[3],
                                  cal: k[4],
                                  size: k[5],
                                  codeThen: k[6],
                                  codeNow: k[7],
                                  agreement: k[8],
                                  meaningThen: k[9],
                                  meaningNow: k[10],
                                  differs: k[11] === 1,
                                  uncertain: k[12]
                              })),
        kind: Int32Array.from(data.kind),
        line: new Int32Array(count),
        time: data.columns.time ? new Float64Array(count) : null,
        oddTime: new Map(data.oddTimes),
        chart: Int32Array.from(data.chart),
        valueStart: new Int32Array(count),
        values: new Float64Array(data.values.length),
    };
    let line = 0;
    let time = 0;
    let value = 0;
    for (let i = 0; i < count; i++) {
        line += data.line[i];
        calls.line[i] = line;
        if (calls.time) {
            time += data.time[i];
            calls.time[i] = time;
        }
        calls.valueStart[i] = value;
        if (calls.chart[i] >= 0) {
            value += calls.shapes[calls.chart[i]].values.length;
        }
    }
    data.values.forEach((v, i) => {
        calls.values[i] = v === null ? NaN : v;
    });
    return calls;
}

function kindOf(calls, call) { return calls.kinds[calls.kind[call]]; }

// A text of the call's arguments (ECU, vehicle, calibration), which may be null or not known.
function argumentText(calls, index) {
    if (index >= 0) {
        return calls.texts[index];
    }
    return index === NULL_TEXT ? 'null' : 'not known';
}

// A text the call may lack (its agreement, a meaning).
function optionalText(calls, index) { return index >= 0 ? calls.texts[index] : ''; }

function textValue(calls, index) {
    if (index >= 0) {
        return calls.texts[index];
    }
    return index === NULL_TEXT ? NULL_VALUE : UNKNOWN_VALUE;
}

function sourceText(calls, call) {
    const file = calls.texts[kindOf(calls, call).file];
    return calls.line[call] > 0 ? file + ':' + calls.line[call] : file;
}

function timeText(calls, call) {
    if (!calls.time) {
        return '';
    }
    const odd = calls.oddTime.get(call);
    return odd === undefined ? logTime(calls.time[call]) : calls.texts[odd];
}

function testName(calls, kind) { return kind.test >= 0 ? calls.tests[kind.test][0] : ''; }

// ---- Elements ----

function element(tag, properties, children) {
    const made = document.createElement(tag);
    Object.assign(made, properties || {});
    for (const child of children || []) {
        made.append(child);
    }
    return made;
}

function svgElement(tag, attributes, text) {
    const made = document.createElementNS(SVG_NAMESPACE, tag);
    for (const [name, value] of Object.entries(attributes || {})) {
        made.setAttribute(name, typeof value === 'number' ? value.toFixed(1) : value);
    }
    if (text !== undefined) {
        made.textContent = text;
    }
    return made;
}

function svgRoot(chartClass, width, height, caption) {
    const svg = svgElement('svg', {
        class: chartClass,
        width,
        height,
        viewBox: '0 0 ' + width.toFixed(1) + ' ' + height.toFixed(1),
        role: 'img',
        'aria-label': caption,
        'font-family': 'sans-serif',
        'font-size': '11'
    });
    svg.append(svgElement('title', {}, caption));
    return svg;
}

// ---- A call's chart: its values against their limits, the picture of explain's text bars ----

const CHART = {
    labelWidth: 64,
    plotWidth: 220,
    textWidth: 176,
    rowHeight: 18,
    barHeight: 10,
    topForLimits: 16
};

function xOf(value, axis) {
    const position = (value - axis[0]) / (axis[1] - axis[0]);
    return CHART.labelWidth + Math.min(Math.max(position, 0), 1) * CHART.plotWidth;
}

function limitsText(value) {
    if (value.min !== null && value.max !== null) {
        return chartNumber(value.min) + ' .. ' + chartNumber(value.max);
    }
    if (value.max !== null) {
        return '<= ' + chartNumber(value.max);
    }
    return value.min !== null ? '>= ' + chartNumber(value.min) : '';
}

// The window shaded and a line at each of its limits, between top and bottom.
function windowAndLimits(group, value, axis, top, bottom) {
    const from = xOf(value.min !== null ? value.min : Math.min(axis[0], 0), axis);
    const to = xOf(value.max !== null ? value.max : axis[1], axis);
    group.append(svgElement(
        'rect',
        {x: from, y: top, width: Math.max(to - from, 0), height: bottom - top, fill: COLOURS.window}));
    for (const limit of [value.min, value.max]) {
        if (limit !== null) {
            const x = xOf(limit, axis);
            group.append(svgElement(
                'line', {x1: x, y1: top, x2: x, y2: bottom, stroke: COLOURS.limit, 'stroke-width': 1.5}));
        }
    }
}

function arrow(x, middle, right) {
    const tip = right ? x + 6 : x - 6;
    const points =
        [[x, middle - 5], [tip, middle], [x, middle + 5]].map((p) => p.map((n) => n.toFixed(1)).join(','));
    return svgElement('polygon', {points: points.join(' '), fill: COLOURS.out});
}

function valueRow(value, number, axis, top, shared) {
    const middle = top + CHART.rowHeight / 2;
    const group = svgElement('g', {class: value.within ? 'within' : 'out'});
    group.append(svgElement('title', {}, value.name + ': ' + chartNumber(number) + ', ' + value.verdict));
    const outText = value.within ? {} : {'font-weight': 'bold', fill: COLOURS.out};
    group.append(svgElement('text', Object.assign({x: 2, y: middle + 4}, outText), value.name));
    if (!shared) {
        windowAndLimits(group, value, axis, top + 1, top + CHART.rowHeight - 1);
    }
    const zero = xOf(0, axis);
    const end = xOf(number, axis);
    group.append(svgElement('rect', {
        x: Math.min(zero, end),
        y: middle - CHART.barHeight / 2,
        width: Math.abs(end - zero),
        height: CHART.barHeight,
        fill: value.within ? COLOURS.within : COLOURS.out
    }));
    if (number > axis[1]) {
        group.append(arrow(CHART.labelWidth + CHART.plotWidth, middle, true));
    } else if (number < axis[0]) {
        group.append(arrow(CHART.labelWidth, middle, false));
    }
    let note = chartNumber(number);
    if (!shared) {
        note += '  (' + limitsText(value) + ')';
    }
    if (!value.within) {
        note += '  ' + value.mark;
    }
    group.append(svgElement(
        'text',
        Object.assign(
            {x: CHART.labelWidth + CHART.plotWidth + 10, y: middle + 4},
            value.within ? {} : {fill: COLOURS.out}),
        note));
    return group;
}

function valuesChart(shape, numbers) {
    const top = shape.shared ? CHART.topForLimits : 2;
    const height = top + CHART.rowHeight * shape.values.length + 4;
    const svg =
        svgRoot('values-chart', CHART.labelWidth + CHART.plotWidth + CHART.textWidth, height, shape.caption);
    const first = shape.values[0];
    if (shape.shared && first) {
        windowAndLimits(svg, first, first.axis, top, height - 2);
        for (const limit of [first.min, first.max]) {
            if (limit !== null) {
                svg.append(svgElement(
                    'text', {x: xOf(limit, first.axis), y: 11, 'text-anchor': 'middle', class: 'limit'},
                    chartNumber(limit)));
            }
        }
    }
    shape.values.forEach((value, i) => {
        const axis = shape.shared ? first.axis : value.axis;
        svg.append(valueRow(value, numbers[i], axis, top + CHART.rowHeight * i, shape.shared));
    });
    if (shape.shared && first) {
        const x = xOf(0, first.axis);
        svg.append(svgElement(
            'line', {x1: x, y1: top, x2: x, y2: height - 2, stroke: COLOURS.zero, 'stroke-width': 0.8}));
    }
    return svg;
}

// ---- The calls per code of each test: bars beside the legend ----

function codesChart(codes, counts, caption, onPoint, onChoose) {
    const column = 42;
    const barWidth = 28;
    const top = 16;
    const plotHeight = 90;
    const svg = svgRoot('code-chart', 10 + column * codes.length, top + plotHeight + 20, caption);
    const most = Math.max(1, ...counts);
    codes.forEach(([code, meaning, kind], i) => {
        const x = 10 + column * i;
        const barHeight = plotHeight * counts[i] / most;
        const baseline = top + plotHeight;
        const group =
            svgElement('g', {class: 'code', 'data-code': String(code), 'data-count': String(counts[i])});
        group.append(svgElement(
            'title', {},
            code + ': ' + meaning + ' (' + counts[i] + (counts[i] === 1 ? ' call)' : ' calls)')));
        group.append(svgElement(
            'rect',
            {x, y: baseline - barHeight, width: barWidth, height: barHeight, fill: CODE_COLOURS[kind]}));
        group.append(svgElement(
            'text', {x: x + barWidth / 2, y: baseline - barHeight - 3, 'text-anchor': 'middle'},
            String(counts[i])));
        group.append(svgElement(
            'text', {x: x + barWidth / 2, y: baseline + 14, 'text-anchor': 'middle'}, String(code)));
        group.addEventListener('mouseenter', () => onPoint(code, true));
        group.addEventListener('mouseleave', () => onPoint(code, false));
        group.addEventListener('click', () => onChoose(code));
        svg.append(group);
    });
    return svg;
}

// ---- The columns of the table ----

function makeColumns(calls) {
    const c = calls.columns;
    const texts = calls.texts;
    // The rank of each text in order, for sorting by a text column; a null or unknown text first.
    let ranks = null;
    const rankOf = (index) => {
        if (!ranks) {
            ranks = new Float64Array(texts.length);
            const order = texts.map((_, i) => i).sort((a, b) => compareTexts(texts[a], texts[b]));
            order.forEach((text, rank) => {
                ranks[text] = rank;
            });
        }
        return index >= 0 ? ranks[index] : index;
    };
    const orNone = (number) => (number === null ? -Infinity : number);
    const byKind = (field) => (kind) => rankOf(kind[field]);
    const argumentColumn = (id, header, width, field) => ({
        id,
        header,
        width,
        title: true,
        text: (i) => argumentText(calls, kindOf(calls, i)[field]),
        style: (i) => ARGUMENT_STYLES[kindOf(calls, i)[field]] || '',
        kindKey: byKind(field)
    });
    const textColumn = (id, header, width, field) => ({
        id,
        header,
        width,
        title: true,
        text: (i) => optionalText(calls, kindOf(calls, i)[field]),
        kindKey: byKind(field)
    });
    const codeColumn = (id, header, field) => ({
        id,
        header,
        width: 76,
        number: true,
        text: (i) => {
            const code = kindOf(calls, i)[field];
            return code === null ? '' : String(code);
        },
        kindKey: (kind) => orNone(kind[field])
    });
    const columns = [
        {id: 'number', header: '#', width: 64, number: true, text: (i) => String(i + 1), rowKey: (i) => i},
        {
            id: 'source',
            header: 'source',
            width: 130,
            title: true,
            text: (i) => sourceText(calls, i),
            rowKey: (i) => rankOf(kindOf(calls, i).file) * 4294967296 + calls.line[i]
        },
    ];
    if (c.time) {
        columns.push({
            id: 'time',
            header: 'time',
            width: 130,
            text: (i) => timeText(calls, i),
            rowKey: (i) => (calls.oddTime.has(i) ? -Infinity : calls.time[i])
        });
    }
    columns.push(
        {
            id: 'test',
            header: 'test',
            width: 52,
            text: (i) => testName(calls, kindOf(calls, i)),
            kindKey: (kind) => kind.test
        },
        argumentColumn('ecu', 'ECU', 80, 'ecu'), argumentColumn('vehicle', 'vehicle', 80, 'vehicle'),
        argumentColumn('cal', 'cal', 44, 'cal'), {
            id: 'size',
            header: 'size',
            width: 48,
            number: true,
            text: (i) => {
                const size = kindOf(calls, i).size;
                return size === null ? '' : String(size);
            },
            kindKey: (kind) => orNone(kind.size)
        });
    if (c.codeThen !== null) {
        columns.push(codeColumn('code_then', c.codeThen, 'codeThen'));
    }
    columns.push(codeColumn('code_now', c.codeNow, 'codeNow'));
    if (c.agreement) {
        columns.push(textColumn('agreement', 'agreement', 130, 'agreement'));
    }
    if (c.codeThen !== null) {
        columns.push(textColumn('meaning_then', c.meaningThen, 230, 'meaningThen'));
    }
    columns.push(textColumn('meaning_now', c.meaningNow, 230, 'meaningNow'));
    return columns;
}

// ---- Filters, search and order ----

function makeFilters(calls) {
    const c = calls.columns;
    const codeValue = (code) => (code === null ? NULL_VALUE : String(code));
    const filters = [
        {
            id: 'test',
            label: 'test',
            nothing: '(none)',
            value: (k) => (k.test >= 0 ? calls.tests[k.test][0] : NULL_VALUE)
        },
        {id: 'ecu', label: 'ECU', nothing: '(null)', value: (k) => textValue(calls, k.ecu)},
        {id: 'vehicle', label: 'vehicle', nothing: '(null)', value: (k) => textValue(calls, k.vehicle)},
        {id: 'cal', label: 'calibration', nothing: '(null)', value: (k) => textValue(calls, k.cal)},
    ];
    if (c.codeThen !== null) {
        filters.push({
            id: 'code_then',
            label: c.codeThen,
            nothing: '(none)',
            numeric: true,
            value: (k) => codeValue(k.codeThen)
        });
    }
    filters.push({
        id: 'code_now',
        label: c.codeNow,
        nothing: '(none)',
        numeric: true,
        value: (k) => codeValue(k.codeNow)
    });
    if (c.agreement) {
        filters.push({
            id: 'agreement',
            label: 'agreement',
            nothing: '(none)',
            value: (k) => (k.agreement >= 0 ? calls.texts[k.agreement] : NULL_VALUE)
        });
    }
    filters.push({id: 'file', label: 'source file', value: (k) => calls.texts[k.file]});
    return filters;
}

// What a kind's fields say to the search, lower case.
function kindSearchText(calls, kind) {
    const numbers = [kind.size, kind.codeThen, kind.codeNow].map((n) => (n === null ? '' : String(n)));
    const texts = [
        calls.texts[kind.file], testName(calls, kind), argumentText(calls, kind.ecu),
        argumentText(calls, kind.vehicle), argumentText(calls, kind.cal), optionalText(calls, kind.agreement),
        optionalText(calls, kind.meaningThen), optionalText(calls, kind.meaningNow)
    ];
    return texts.concat(numbers).join('\n').toLowerCase();
}

class Selection {
    constructor(calls, columns, filters) {
        this.calls = calls;
        this.columns = columns;
        this.filters = filters;
        this.orders = new Map();
        this.searchTexts = null;
        // How many calls each kind has, for the counts of the filters' choices.
        this.kindCalls = new Uint32Array(calls.kinds.length);
        for (let i = 0; i < calls.count; i++) {
            this.kindCalls[calls.kind[i]]++;
        }
    }

    // The choices of a filter: each value its calls have, with how many calls.
    choices(filter) {
        const counts = new Map();
        this.calls.kinds.forEach((kind, k) => {
            const value = filter.value(kind);
            counts.set(value, (counts.get(value) || 0) + this.kindCalls[k]);
        });
        const values = Array.from(counts.keys());
        // Codes by their number, after the choice of none; texts in order.
        const numberOf = (value) => (value === NULL_VALUE ? -1 : Number(value));
        values.sort(filter.numeric ? (a, b) => numberOf(a) - numberOf(b) : compareTexts);
        return values.map((value) => ({value, count: counts.get(value)}));
    }

    // The calls in the state's order, as an array of their indices (none: the calls' own order).
    order(sort) {
        const descending = sort.startsWith('-');
        const id = descending ? sort.slice(1) : sort;
        const column = this.columns.find((col) => col.id === id);
        if (!column || (column.id === 'number' && !descending)) {
            return null;
        }
        if (!this.orders.has(sort)) {
            const count = this.calls.count;
            const keys = new Float64Array(count);
            if (column.kindKey) {
                const kindKeys = this.calls.kinds.map(column.kindKey);
                for (let i = 0; i < count; i++) {
                    keys[i] = kindKeys[this.calls.kind[i]];
                }
            } else {
                for (let i = 0; i < count; i++) {
                    keys[i] = column.rowKey(i);
                }
            }
            const order = new Uint32Array(count);
            for (let i = 0; i < count; i++) {
                order[i] = i;
            }
            const sign = descending ? -1 : 1;
            // Equal keys keep the calls' own order, whichever the direction.
            order.sort((a, b) => sign * (keys[a] - keys[b] || 0) || a - b);
            this.orders.set(sort, order);
        }
        return this.orders.get(sort);
    }

    // The calls that the state's filters and search let through, in the state's order.
    rows(state) {
        const calls = this.calls;
        const query = state.q.trim().toLowerCase();
        if (query && !this.searchTexts) {
            this.searchTexts = calls.kinds.map((kind) => kindSearchText(calls, kind));
        }
        // Per kind: 0 left out, 1 let through, 2 let through if the call's source or time holds the query.
        const kindPasses = new Uint8Array(calls.kinds.length);
        const active = this.filters.filter((filter) => state[filter.id] !== '');
        calls.kinds.forEach((kind, k) => {
            if (active.every((filter) => filter.value(kind) === state[filter.id])) {
                kindPasses[k] = !query || this.searchTexts[k].includes(query) ? 1 : 2;
            }
        });
        const since = inputSeconds(state.since);
        const until = inputSeconds(state.until);
        const timed = calls.time && (since !== null || until !== null);
        const order = this.order(state.sort);
        const rows = new Uint32Array(calls.count);
        let shown = 0;
        for (let j = 0; j < calls.count; j++) {
            const i = order ? order[j] : j;
            const passes = kindPasses[calls.kind[i]];
            if (passes === 0) {
                continue;
            }
            if (timed &&
                (calls.oddTime.has(i) || (since !== null && calls.time[i] < since) ||
                 (until !== null && calls.time[i] > until))) {
                continue;
            }
            if (passes === 2 &&
                !(sourceText(calls, i) + '\n' + timeText(calls, i)).toLowerCase().includes(query)) {
                continue;
            }
            rows[shown++] = i;
        }
        return rows.subarray(0, shown);
    }
}

// ---- The table: a window onto the rows, drawing those in view and the open call's detail ----

class CallTable {
    constructor(calls, columns, container, handlers) {
        this.calls = calls;
        this.columns = columns;
        this.handlers = handlers;
        this.rows = new Uint32Array(0);
        this.positions = null;  // the position of each call among the rows, once asked for
        this.open = -1;         // the call whose detail is shown
        this.target = -1;       // the call a link pointed to
        this.detail = null;
        this.detailHeight = 0;
        this.pool = [];
        this.pending = false;
        const widths = columns.map((column) => column.width + 'px').join(' ');
        const width = columns.reduce((sum, column) => sum + column.width, 0);
        this.table = element('div', {className: 'table'});
        this.table.setAttribute('role', 'table');
        this.table.style.setProperty('--columns', widths);
        this.table.style.setProperty('--width', width + 'px');
        this.head = element('div', {className: 'table-head'});
        const headRow = element('div', {className: 'grid-row'});
        headRow.setAttribute('role', 'row');
        this.headCells = columns.map((column) => {
            const cell = element(
                'div', {className: 'cell', textContent: column.header, title: 'sort by ' + column.header});
            cell.setAttribute('role', 'columnheader');
            cell.dataset.column = column.id;
            cell.addEventListener('click', () => handlers.sort(column.id));
            headRow.append(cell);
            return cell;
        });
        this.head.append(headRow);
        this.scroller = element('div', {className: 'table-scroll', tabIndex: 0});
        this.space = element('div', {className: 'table-space'});
        this.block = element('div', {className: 'table-rows'});
        this.empty = element('div', {className: 'empty', textContent: 'No call matches these filters.'});
        this.space.append(this.block);
        this.scroller.append(this.space, this.empty);
        this.table.append(this.head, this.scroller);
        container.append(this.table);
        this.scroller.addEventListener('scroll', () => {
            this.head.scrollLeft = this.scroller.scrollLeft;
            this.schedule();
        });
        window.addEventListener('resize', () => this.schedule());
        this.block.addEventListener('click', (event) => {
            const row = event.target.closest('.grid-row');
            if (row) {
                handlers.open(Number(row.dataset.call));
            }
        });
        this.scroller.addEventListener('keydown', (event) => this.key(event));
    }

    key(event) {
        const moves = {ArrowDown: 1, ArrowUp: -1, PageDown: 20, PageUp: -20};
        if (event.key === 'Escape' && this.open >= 0) {
            this.handlers.open(this.open);
        } else if (moves[event.key] && this.rows.length > 0) {
            const at = this.open >= 0 ? this.positionOf(this.open) : -1;
            const next = Math.min(Math.max(at < 0 ? 0 : at + moves[event.key], 0), this.rows.length - 1);
            this.handlers.open(this.rows[next], true);
        } else {
            return;
        }
        event.preventDefault();
    }

    setSort(sort) {
        const descending = sort.startsWith('-');
        const id = (descending ? sort.slice(1) : sort) || 'number';
        this.headCells.forEach((cell) => {
            if (cell.dataset.column === id) {
                cell.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
            } else {
                cell.removeAttribute('aria-sort');
            }
        });
    }

    setRows(rows) {
        this.rows = rows;
        this.positions = null;
        this.empty.hidden = rows.length > 0;
        this.layout();
    }

    positionOf(call) {
        if (!this.positions) {
            this.positions = new Int32Array(this.calls.count).fill(-1);
            this.rows.forEach((row, position) => {
                this.positions[row] = position;
            });
        }
        return this.positions[call];
    }

    setOpen(call) {
        if (call !== this.open) {
            this.open = call;
            this.detail = call >= 0 ? this.handlers.detail(call) : null;
            this.detailHeight = 0;
        }
        this.layout();
    }

    setTarget(call) {
        this.target = call;
        this.draw();
    }

    // The position of the open call among the rows, or -1.
    openPosition() { return this.open >= 0 ? this.positionOf(this.open) : -1; }

    contentHeight() {
        return this.rows.length * ROW_HEIGHT + (this.openPosition() >= 0 ? this.detailHeight : 0);
    }

    topOf(position) {
        const open = this.openPosition();
        return position * ROW_HEIGHT + (open >= 0 && position > open ? this.detailHeight : 0);
    }

    positionAt(y) {
        const open = this.openPosition();
        if (open < 0 || y < (open + 1) * ROW_HEIGHT) {
            return Math.floor(y / ROW_HEIGHT);
        }
        if (y < (open + 1) * ROW_HEIGHT + this.detailHeight) {
            return open;
        }
        return Math.floor((y - this.detailHeight) / ROW_HEIGHT);
    }

    // Where the scroll position stands in the rows' full height.
    offsetOf(scrollTop) {
        const content = this.contentHeight();
        const space = this.space.offsetHeight;
        const view = this.scroller.clientHeight;
        return content <= space || space <= view ? scrollTop : scrollTop / (space - view) * (content - view);
    }

    layout() {
        this.space.style.height = Math.min(this.contentHeight(), MOST_SPACE) + 'px';
        this.draw();
    }

    schedule() {
        if (!this.pending) {
            this.pending = true;
            requestAnimationFrame(() => {
                this.pending = false;
                this.draw();
            });
        }
    }

    rowElement(index) {
        while (this.pool.length <= index) {
            const row = element('div', {className: 'grid-row'});
            row.setAttribute('role', 'row');
            row.cells = this.columns.map((column) => {
                const cell = element('div', {className: 'cell' + (column.number ? ' number' : '')});
                cell.setAttribute('role', 'cell');
                row.append(cell);
                return cell;
            });
            this.pool.push(row);
        }
        return this.pool[index];
    }

    fillRow(row, call) {
        const kind = kindOf(this.calls, call);
        row.dataset.call = String(call);
        let name = 'grid-row';
        if (kind.differs) {
            name += ' different';
        } else if (this.calls.columns.agreement && kind.codeNow === null) {
            name += ' not-rejudged';
        }
        name += call === this.open ? ' open' : '';
        name += call === this.target ? ' target' : '';
        row.className = name;
        this.columns.forEach((column, c) => {
            const cell = row.cells[c];
            const text = column.text(call);
            cell.textContent = text;
            cell.className =
                'cell' + (column.number ? ' number' : '') + (column.style ? column.style(call) : '');
            if (column.title) {
                cell.title = text;
            }
        });
    }

    draw() {
        const scrollTop = this.scroller.scrollTop;
        const view = this.scroller.clientHeight;
        const offset = this.offsetOf(scrollTop);
        const first = Math.max(0, this.positionAt(offset) - EXTRA_ROWS);
        const open = this.openPosition();
        const children = [];
        let drawn = 0;
        for (let position = first;
             position < this.rows.length && this.topOf(position) < offset + view + EXTRA_ROWS * ROW_HEIGHT;
             position++) {
            const row = this.rowElement(drawn++);
            this.fillRow(row, this.rows[position]);
            children.push(row);
            if (position === open) {
                children.push(this.detail);
            }
        }
        this.block.replaceChildren(...children);
        this.block.style.transform = 'translateY(' + (scrollTop + this.topOf(first) - offset) + 'px)';
        // The detail's height is known once it is drawn; the rows below it move by that much.
        if (this.detail && this.detail.isConnected && this.detail.offsetHeight !== this.detailHeight) {
            this.detailHeight = this.detail.offsetHeight;
            this.layout();
        }
    }

    // Scrolls so that the call's row stands near the top of the view, with its detail below it.
    reveal(call) {
        const position = this.positionOf(call);
        if (position < 0) {
            return;
        }
        const wanted = Math.max(0, this.topOf(position) - 2 * ROW_HEIGHT);
        const content = this.contentHeight();
        const space = this.space.offsetHeight;
        const view = this.scroller.clientHeight;
        this.scroller.scrollTop =
            content <= space || space <= view ? wanted : wanted / (content - view) * (space - view);
        this.draw();
    }

    // Keeps the call's row in view when the keyboard moves to it.
    keepInView(call) {
        const position = this.positionOf(call);
        const offset = this.offsetOf(this.scroller.scrollTop);
        const top = this.topOf(position);
        if (top < offset || top + ROW_HEIGHT > offset + this.scroller.clientHeight) {
            this.reveal(call);
        }
    }
}

// ---- A call's detail: its fields and its chart ----

function callDetail(calls, call) {
    const kind = kindOf(calls, call);
    const c = calls.columns;
    const fields = [['source', sourceText(calls, call)]];
    if (c.time) {
        fields.push(['time', timeText(calls, call)]);
    }
    fields.push(
        ['test', kind.test >= 0 ? calls.tests[kind.test][1] + ' (' + calls.tests[kind.test][0] + ')' : ''],
        ['ECU', argumentText(calls, kind.ecu)], ['vehicle', argumentText(calls, kind.vehicle)],
        ['calibration', argumentText(calls, kind.cal)],
        ['size', kind.size === null ? '' : String(kind.size)]);
    const code = (number, meaning) => (number === null ? '' : number + ': ' + optionalText(calls, meaning));
    if (c.codeThen !== null) {
        fields.push([c.codeThen, code(kind.codeThen, kind.meaningThen)]);
    }
    fields.push([c.codeNow, code(kind.codeNow, kind.meaningNow)]);
    if (c.agreement) {
        fields.push(['agreement', optionalText(calls, kind.agreement)]);
    }
    if (kind.uncertain >= 0) {
        fields.push(['not known for certain', calls.texts[kind.uncertain]]);
    }
    const list = element('dl');
    for (const [name, value] of fields) {
        list.append(element('dt', {textContent: name}), element('dd', {textContent: value}));
    }
    const detail =
        element('div', {className: 'detail'}, [element('h3', {textContent: 'Call ' + (call + 1)}), list]);
    detail.dataset.call = String(call);
    const shapeIndex = calls.chart[call];
    if (shapeIndex >= 0) {
        const shape = calls.shapes[shapeIndex];
        const start = calls.valueStart[call];
        const numbers = calls.values.subarray(start, start + shape.values.length);
        detail.append(element('div', {className: 'chart'}, [
            element('div', {className: 'chart-caption', textContent: shape.caption}),
            valuesChart(shape, numbers), element('div', {className: 'rule', textContent: shape.rule})
        ]));
    } else {
        detail.append(element('div', {className: 'no-chart', textContent: calls.reasons[-1 - shapeIndex]}));
    }
    return detail;
}

// ---- The page ----

function emptyState() {
    const state = {};
    for (const key of STATE_KEYS) {
        state[key] = '';
    }
    return state;
}

function stateOfFragment() {
    const state = emptyState();
    const parameters = new URLSearchParams(location.hash.slice(1));
    for (const key of STATE_KEYS) {
        state[key] = parameters.get(key) || '';
    }
    return state;
}

function fragmentOf(state) {
    const parameters = new URLSearchParams();
    for (const key of STATE_KEYS) {
        if (state[key] !== '') {
            parameters.set(key, state[key]);
        }
    }
    return parameters.toString();
}

function choiceName(filter, value) {
    if (value === NULL_VALUE) {
        return filter.nothing;
    }
    return value === UNKNOWN_VALUE ? '(not known)' : value;
}

class ReportPage {
    constructor(calls) {
        this.calls = calls;
        this.columns = makeColumns(calls);
        this.filters = makeFilters(calls);
        this.selection = new Selection(calls, this.columns, this.filters);
        this.state = emptyState();
        this.figures = Array.from(document.querySelectorAll('figure.test-codes'));
        this.build();
    }

    build() {
        const view = document.getElementById('calls-view');
        this.inputs = {};
        const controls = element('div', {className: 'controls'});
        for (const filter of this.filters) {
            const select = element('select', {}, [element('option', {value: '', textContent: 'any'})]);
            for (const {value, count} of this.selection.choices(filter)) {
                select.append(
                    element('option', {value, textContent: choiceName(filter, value) + ' (' + count + ')'}));
            }
            select.dataset.filter = filter.id;
            select.addEventListener('change', () => this.change({[filter.id]: select.value}));
            this.inputs[filter.id] = select;
            controls.append(element('label', {}, [filter.label, select]));
        }
        if (this.calls.columns.time) {
            for (const [id, label] of [['since', 'from'], ['until', 'to']]) {
                const input = element('input', {type: 'datetime-local', step: 1});
                input.dataset.filter = id;
                input.addEventListener('change', () => this.change({[id]: input.value}));
                this.inputs[id] = input;
                controls.append(element('label', {}, [label, input]));
            }
        }
        const search = element('input', {type: 'search', placeholder: 'any text of a call'});
        search.dataset.filter = 'q';
        let timer = 0;
        search.addEventListener('input', () => {
            clearTimeout(timer);
            timer = setTimeout(() => this.change({q: search.value}), 200);
        });
        this.inputs.q = search;
        controls.append(element('label', {}, ['search', search]));
        const clear = element('button', {type: 'button', textContent: 'show every call'});
        clear.addEventListener(
            'click', () => this.change(Object.assign(emptyState(), {sort: this.state.sort})));
        controls.append(clear);
        this.shownCount = element('p', {className: 'shown-count'});
        this.shownCount.setAttribute('aria-live', 'polite');
        view.append(controls, this.shownCount);
        this.table = new CallTable(this.calls, this.columns, view, {
            sort: (id) => this.sortBy(id),
            open: (call, keep) => this.openCall(call, keep),
            detail: (call) => callDetail(this.calls, call),
        });
        view.hidden = false;
        for (const figure of this.figures) {
            figure.querySelectorAll('tbody tr').forEach((row) => {
                const code = row.dataset.code;
                row.addEventListener('mouseenter', () => this.point(figure, code, true));
                row.addEventListener('mouseleave', () => this.point(figure, code, false));
                row.addEventListener('click', () => this.chooseCode(figure, code));
            });
        }
        window.addEventListener('hashchange', () => this.apply(stateOfFragment(), true));
        document.addEventListener('click', (event) => this.followLink(event));
    }

    // A link to a call keeps the filters that let it through, and clears them otherwise.
    followLink(event) {
        const link = event.target.closest('a[href^="#call="]');
        if (!link) {
            return;
        }
        event.preventDefault();
        const call = Number(link.getAttribute('href').slice('#call='.length));
        const passes = this.table.positionOf(call - 1) >= 0;
        const kept = Object.assign(emptyState(), passes ? this.state : {sort: this.state.sort});
        kept.call = String(call);
        const fragment = fragmentOf(kept);
        if ('#' + fragment === location.hash) {
            this.apply(kept, true);
        } else {
            location.hash = fragment;
        }
    }

    // A change made on the page: applied, and written into the fragment without a new history entry.
    change(changes) {
        this.apply(Object.assign({}, this.state, changes), false);
        const fragment = fragmentOf(this.state);
        history.replaceState(null, '', location.href.split('#')[0] + (fragment ? '#' + fragment : ''));
    }

    sortBy(id) {
        const current = this.state.sort || 'number';
        this.change({sort: current === id ? '-' + id : id === 'number' ? '' : id});
    }

    openCall(call, keep) {
        const opened = this.state.call === String(call + 1) && !keep ? '' : String(call + 1);
        this.change({call: opened});
        if (keep && opened) {
            this.table.keepInView(call);
        }
    }

    chooseCode(figure, code) {
        const test = figure.dataset.test;
        const chosen = this.state.test === test && this.state.code_now === code;
        this.change({test: chosen ? '' : test, code_now: chosen ? '' : code});
    }

    point(figure, code, on) {
        const row = figure.querySelector('tbody tr[data-code="' + code + '"]');
        const bar = figure.querySelector('g.code[data-code="' + code + '"]');
        for (const lit of [row, bar]) {
            if (lit) {
                lit.classList.toggle('lit', on);
            }
        }
    }

    // Shows the state: its filters' rows in its order, their counts, and its open call if they
    // hold it. To follow is to go to the table, and to the open call, as a link does.
    apply(state, follow) {
        const rowsChanged =
            STATE_KEYS.some((key) => key !== 'call' && state[key] !== this.state[key]) || !this.rows;
        this.state = state;
        for (const [id, input] of Object.entries(this.inputs)) {
            if (input.value !== state[id]) {
                input.value = state[id];
            }
        }
        if (rowsChanged) {
            this.rows = this.selection.rows(state);
            this.table.setSort(state.sort);
            this.table.setRows(this.rows);
            this.showCounts();
        }
        let call = /^[0-9]+$/.test(state.call) ? Number(state.call) - 1 : -1;
        if (call >= this.calls.count || (call >= 0 && this.table.positionOf(call) < 0)) {
            call = -1;
        }
        state.call = call >= 0 ? String(call + 1) : '';
        this.table.setOpen(call);
        if (follow) {
            document.getElementById('calls').scrollIntoView();
            this.table.setTarget(call);
            if (call >= 0) {
                this.table.reveal(call);
            }
            this.table.scroller.focus({preventScroll: true});
        }
    }

    showCounts() {
        const calls = this.calls;
        const all = calls.count;
        const part = this.rows.length === all ? '' : this.rows.length + ' of ';
        this.shownCount.textContent = part + all + (all === 1 ? ' call' : ' calls');
        const kindRows = new Uint32Array(calls.kinds.length);
        for (const row of this.rows) {
            kindRows[calls.kind[row]]++;
        }
        this.figures.forEach((figure, test) => {
            const codes = calls.legend[test];
            const counts = codes.map(() => 0);
            let everyCall = 0;
            calls.kinds.forEach((kind, k) => {
                if (kind.test === test && kind.codeNow !== null) {
                    const at = codes.findIndex((entry) => entry[0] === kind.codeNow);
                    if (at >= 0) {
                        counts[at] += kindRows[k];
                    }
                    everyCall += this.selection.kindCalls[k];
                }
            });
            const shown = counts.reduce((sum, n) => sum + n, 0);
            const caption = calls.tests[test][1] + ': ' + (shown === everyCall ? '' : shown + ' of ') +
                everyCall + (everyCall === 1 ? ' call' : ' calls') + ' by ' + calls.columns.codeNow;
            figure.querySelector('figcaption').textContent = caption;
            // A test none of whose calls is shown has no figure, unless no call is shown at all.
            figure.hidden = shown === 0 && this.rows.length > 0;
            codes.forEach(([code], i) => {
                const row = figure.querySelector('tbody tr[data-code="' + code + '"]');
                row.querySelector('.count').textContent = String(counts[i]);
                row.classList.toggle(
                    'chosen',
                    this.state.test === figure.dataset.test && this.state.code_now === String(code));
            });
            figure.querySelector('.bars').replaceChildren(codesChart(
                codes, counts, caption, (code, on) => this.point(figure, String(code), on),
                (code) => this.chooseCode(figure, String(code))));
        });
    }
}

const page = new ReportPage(readCalls());
const state = stateOfFragment();
if (state.call === '' && page.calls.count === 1) {
    state.call = '1';
}
page.apply(state, false);
if (state.call !== '') {
    page.apply(page.state, true);
}
}());
