// Drives the web page of a running `vantor http` in headless Chromium, as a person would: chooses
// a description folder, generates a domain entity, edits it and its description and brings the
// change in (previewed first), submits every form with its required fields empty, and reads the
// model view. Started by tests/web_page_test.cc, which checks what it prints:
//   node browser_test.js URL DRUMES_ROOT FOLDER_NAME CODE_ROOT SCREENSHOT_DIR
// Prints "listed: PATH" for each file the page listed as written and "step: NAME" after each
// step (with a screenshot NAME.png); on a failure prints "FAIL: ..." (with failed.png) and exits 1.
'use strict';

const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

const [url, drumes, name, code, shots] = process.argv.slice(2);
const kChromium = process.env.VANTOR_CHROMIUM || '/usr/bin/chromium';
const kTimeout = 20000;

// The generation forms and the first of their required fields, as the server's command records
// declare them: the page must mark and report the same field.
const kFirstRequired = {
  'domain': 'modelName',
  'service': 'serviceName',
  'http': 'serviceParentModuleName',
  'dsl-attribute': 'attributeName',
  'dsl-schema': 'schemaName',
  'dsl-service': 'serviceName',
  'dsl-api': 'apiName',
  'openapi': 'version',
};

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// Replaces `from` in a file as its user would in an editor; it must be there.
function edit(file, from, to) {
  const text = fs.readFileSync(file, 'utf8');
  check(text.includes(from), `${file} has no "${from}"`);
  fs.writeFileSync(file, text.replace(from, to));
}

// Every file under `root` (the run record in .vantor included) with its content.
function snapshot(root, into = new Map(), dir = root) {
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) snapshot(root, into, p);
    else into.set(path.relative(root, p), fs.readFileSync(p, 'latin1'));
  }
  return into;
}

function changedFiles(before, after) {
  const names = new Set([...before.keys(), ...after.keys()]);
  return [...names].filter((n) => before.get(n) !== after.get(n));
}

async function main() {
  const browser = await chromium.launch({executablePath: kChromium, headless: true});
  const page = await browser.newPage({viewport: {width: 1366, height: 860}});
  page.setDefaultTimeout(kTimeout);
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  const step = async (label, options = {}) => {
    check(problems.length === 0, problems.join('\n'));
    await page.screenshot({path: path.join(shots, label + '.png'), ...options});
    console.log('step: ' + label);
  };

  try {
    // 1. The page comes up with its forms and no folder chosen.
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    check((await page.title()) === 'vantor', 'title: ' + (await page.title()));
    check(await page.locator('#nav a[href="#domain"]').isVisible(), 'no link to the domain form');
    await step('1-opened');

    // 2. Choose the bundled example; the help lists fill the forms' choices.
    await page.fill('#drumes-path', drumes);
    await page.fill('#drume-name', name);
    await page.fill('#code-path', code);
    await page.click('#folder-form button[type=submit]');
    await page.waitForFunction(() => /Lists read/.test(
        document.getElementById('lists-summary')?.textContent || ''));
    const schemas = await page.$$eval('#domain-modelName-list option', (os) => os.map((o) => o.value));
    check(schemas.includes('order'), 'schema choices: ' + schemas.join(','));
    const types = await page.$$eval('#domain-modelType option', (os) => os.map((o) => o.value));
    check(types.includes('entity'), 'model type choices: ' + types.join(','));
    // The forms start from the command line's defaults, which the server declares.
    for (const [control, value] of [['#domain-modelType', 'entity'], ['#http-webFramework', 'beego'],
                                    ['#project-deployWay', 'k8s'],
                                    ['#dsl-attribute-attributeTypeKey', 'primitive'],
                                    ['#dsl-attribute-attributeTypeValue', 'string'],
                                    ['#dsl-service-methodType', 'c'], ['#openapi-version', 'v2']]) {
      const got = await page.$eval(control, (e) => e.value);
      check(got === value, `${control} starts as "${got}", not the default "${value}"`);
    }
    await step('2-folder');

    // 3. Generate a domain entity through the form: the written files are listed.
    await page.click('#nav a[href="#domain"]');
    await page.fill('#domain-modelName', 'order');
    await page.selectOption('#domain-modelType', 'entity');
    await page.selectOption('#domain-persistenceFramework', 'pg');
    await page.click('#panel-domain button[type=submit]');
    await page.waitForSelector('#panel-domain .answer ul.written li');
    const listed = await page.$$eval('#panel-domain .answer ul.written li',
                                     (lis) => lis.map((li) => li.dataset.path));
    for (const p of listed) console.log('listed: ' + p);
    check(listed.some((p) => p.endsWith('/pkg/domain/order.go')), 'no pkg/domain/order.go listed');
    await step('3-domain');

    // The same request again writes nothing, and says so.
    await page.click('#panel-domain button[type=submit]');
    await page.waitForSelector('#panel-domain .answer .nothing');
    check(/every file these options write already exists/.test(
              await page.textContent('#panel-domain .answer')),
          'no "nothing written" answer');
    const out = path.join(code, name);
    const domainFile = path.join(out, 'pkg/domain/order.go');
    const modelFile = path.join(out, 'pkg/infrastructure/pg/models/order.go');
    const keptNote = await page.textContent(`#panel-domain .answer ul.kept li[data-path="${domainFile}"]`);
    check(/— \S/.test(keptNote), 'the kept order.go has no reason: ' + keptNote);

    // 4. The user adds a method to the entity and rewords a comment of its table model; then the
    // description of `total` changes. The preview shows the entity merged (the edit lies elsewhere)
    // and the model in conflict (same line), with diffs, and writes nothing.
    const added = '\n// Paid orders ship first.\nfunc (order *Order) Ships() bool { return order.Paid }\n';
    fs.appendFileSync(domainFile, added);
    edit(modelFile, '// 订单总金额\n', '// 总金额（元）\n');
    edit(path.join(drumes, name, 'schemas/order.yaml'), 'description: 订单总金额\n',
         'description: 订单总金额，含运费\n');
    const before = snapshot(out);
    await page.click('#panel-domain button.preview');
    await page.waitForSelector('#panel-domain .answer .preview');
    check(/Nothing written yet/.test(await page.textContent('#panel-domain .answer')),
          'the preview does not say nothing is written yet');
    const actions = Object.fromEntries(await page.$$eval('#panel-domain .answer ul.changes > li',
        (lis) => lis.map((li) => [li.dataset.path, li.dataset.action])));
    check(actions[domainFile] === 'merged' && actions[modelFile] === 'conflict',
          'preview: ' + JSON.stringify(actions));
    const diff = page.locator(`#panel-domain .answer li[data-path="${domainFile}"] details.diff`);
    await diff.locator('summary').click();
    check(await diff.locator('pre').isVisible(), 'the diff does not open');
    const plus = await diff.locator('pre .add').allTextContents();
    const minus = await diff.locator('pre .del').allTextContents();
    check(plus.some((l) => /^\+\s*\/\/ 订单总金额，含运费$/.test(l)) &&
              minus.some((l) => /^-\s*\/\/ 订单总金额$/.test(l)),
          'diff lines: +' + JSON.stringify(plus) + ' -' + JSON.stringify(minus));
    const touched = changedFiles(before, snapshot(out));
    check(touched.length === 0, 'the preview wrote ' + touched.join(', '));
    await step('4-preview', {fullPage: true});

    // 5. Generate with update: the entity keeps the method and takes the new comment; the model
    // gets conflict markers, and the page warns about it.
    await page.check('#domain-update');
    await page.click('#panel-domain button[type=submit]');
    await page.waitForSelector('#panel-domain .answer ul.written li');
    const entity = fs.readFileSync(domainFile, 'utf8');
    check(entity.includes(added) && /\/\/ 订单总金额，含运费\n/.test(entity), 'order.go:\n' + entity);
    const model = fs.readFileSync(modelFile, 'utf8');
    check(/^<<<<<<< .*\n\t\/\/ 总金额（元）\n=======\n\t\/\/ 订单总金额，含运费\n>>>>>>> /m.test(model),
          'models/order.go:\n' + model);
    const written = await page.$$eval('#panel-domain .answer ul.written li',
                                      (lis) => lis.map((li) => li.dataset.path));
    check(written.includes(domainFile) && written.includes(modelFile), 'written: ' + written.join(', '));
    const warned = await page.$$eval('#panel-domain .answer .conflicts li',
                                     (lis) => lis.map((li) => li.dataset.path));
    check(warned.length === 1 && warned[0] === modelFile, 'conflicts named: ' + warned.join(', '));
    await step('5-update', {fullPage: true});

    // 6. An empty required field: the server's message shows next to the field.
    await page.fill('#domain-modelName', '');
    await page.click('#panel-domain button[type=submit]');
    await page.waitForSelector('#domain-modelName-error:not([hidden])');
    const message = await page.textContent('#domain-modelName-error');
    check(message === 'ModelName.Required.  ModelName Can not be empty', 'message: ' + message);
    check((await page.getAttribute('#domain-modelName', 'aria-invalid')) === 'true',
          'the field is not marked invalid');
    check(await page.evaluate(() => document.activeElement.id) === 'domain-modelName',
          'the focus is not on the field');
    await step('6-required');

    // Every form marks its first required field and reports the server's message there.
    for (const [form, key] of Object.entries(kFirstRequired)) {
      await page.click(`#nav a[href="#${form}"]`);
      const label = await page.textContent(`label[for="${form}-${key}"]`);
      check(/\(required\)/.test(label), `${form}: ${key} is not marked required`);
      const control = `#${form}-${key}`;
      if ((await page.getAttribute(control, 'type')) === 'text') await page.fill(control, '');
      await page.click(`#panel-${form} button[type=submit]`);
      await page.waitForSelector(`#${form}-${key}-error:not([hidden])`);
      const field = key.charAt(0).toUpperCase() + key.slice(1);
      const text = await page.textContent(`#${form}-${key}-error`);
      check(text === `${field}.Required.  ${field} Can not be empty`, `${form}: ${text}`);
    }

    // 7. The model view: a known schema, method and route, each with its file.
    await page.click('#nav a[href="#model"]');
    await page.waitForSelector('#schema-order');
    const order = await page.textContent('#schema-order');
    check(order.includes('schemas/order.yaml'), 'schema order: no file');
    check(await page.locator('#schema-order a[href="#schema-orderItem"]').count() > 0,
          'schema order does not link the schema it nests');
    check(await page.locator('#schema-order .relations a[href="#schema-auditable"]').count() > 0,
          'schema order does not show what it combines');
    const method = page.locator('#method-order-getOrder');
    check(await method.count() === 1, 'no method getOrder');
    check((await method.locator('.badge').textContent()) === 'query', 'getOrder is not a query');
    check((await method.textContent()).includes('services/order/methods/getOrder.yaml'),
          'method getOrder: no file');
    const route = page.locator('#http-order tr[data-route="GET /orders/{orderId}"]');
    check(await route.count() === 1, 'no route GET /orders/{orderId}');
    check((await route.textContent()).includes('getOrder'), 'the route does not name getOrder');
    check((await page.textContent('#http-order')).includes('api/http/order.yaml'),
          'HTTP API order: no file');
    await step('7-model', {fullPage: true});

    // Following a route's method link opens that method.
    await route.locator('a').click();
    await page.waitForFunction(() => document.getElementById('method-order-getOrder').open);
    await step('8-method');
  } catch (e) {
    console.log('FAIL: ' + (e && e.message ? e.message : e));
    try {
      await page.screenshot({path: path.join(shots, 'failed.png'), fullPage: true});
    } catch (ignored) {
    }
    await browser.close();
    process.exit(1);
  }
  await browser.close();
}

main().catch((e) => {
  console.log('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
