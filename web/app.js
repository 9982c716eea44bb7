// The web page of `vantor http`: one form per generation route, the description folder they
// work on, and a view of the folder's model. It talks only to the server that serves it.
'use strict';

// The generation routes with their command fields, as the page presents them. Which fields are
// required, their defaults, their allowed values and how the server's messages name them come
// from the server's declarations (GET /help/commands) when the page starts.
// `choices` names a list the help routes give; `open` lets a value outside the list through
// (a name still to be written).
const FORMS = [
  {
    id: 'project', group: 'Go service', title: 'Project skeleton', path: '/korvo/project',
    writesCode: true, cli: 'gen go-project',
    intro: 'Writes the skeleton of a Go service project: constants, logger, factories, start-up of the chosen frameworks, main.go, Dockerfile and deployment files.',
    fields: [
      {key: 'webFramework', label: 'Web framework', choices: 'webFrameworks'},
      {key: 'persistenceFramework', label: 'Persistence framework', choices: 'persistentFrameworks'},
      {key: 'momFramework', label: 'Messaging framework', choices: 'momFrameworks'},
      {key: 'deployWay', label: 'Deployment', choices: 'deployWays'},
    ],
  },
  {
    id: 'domain', group: 'Go service', title: 'Domain model', path: '/korvo/domain',
    writesCode: true, cli: 'gen domain',
    intro: 'Writes an entity with its repository, a value object or a domain service for one schema, with its persistence.',
    fields: [
      {key: 'modelName', label: 'Model name', choices: 'schemas', open: true,
       hint: 'A schema of the folder; a domain service may take another name.'},
      {key: 'modelType', label: 'Model type', choices: 'domainTypes'},
      {key: 'parentPath', label: 'Parent path',
       hint: 'Go package path the model goes under, "/"-separated; may be empty.'},
      {key: 'persistenceFramework', label: 'Persistence framework', choices: 'persistentFrameworks'},
    ],
  },
  {
    id: 'service', group: 'Go service', title: 'Application service', path: '/korvo/service',
    writesCode: true, cli: 'gen service',
    intro: 'Writes the commands, queries and application service of one service.',
    fields: [
      {key: 'serviceName', label: 'Service name', choices: 'services', open: true},
      {key: 'parentModuleName', label: 'Parent module',
       hint: 'Go package path the service goes under.'},
    ],
  },
  {
    id: 'http', group: 'Go service', title: 'HTTP API', path: '/korvo/api/http',
    writesCode: true, cli: 'gen http',
    intro: 'Writes the controller, router and integration test of one HTTP API file.',
    fields: [
      {key: 'schemaName', label: 'Schema name', choices: 'schemas', open: true, hint: 'The schema the integration test fills.'},
      {key: 'serviceParentModuleName', label: 'Service parent module', hint: 'Where the application service was written.'},
      {key: 'routeName', label: 'Route name', choices: 'routers', open: true, hint: 'An HTTP API file of the folder.'},
      {key: 'webFramework', label: 'Web framework', choices: 'webFrameworks'},
    ],
  },
  {
    id: 'dsl-attribute', group: 'Description files', title: 'Attribute file',
    path: '/drume-dsl/attribute', writesCode: false, cli: 'gen drume-dsl-attribute',
    intro: 'Writes attributes/[FOLDER/]NAME.yaml into the description folder.',
    fields: [
      {key: 'attributeName', label: 'Attribute name'},
      {key: 'attributeDescription', label: 'Description'},
      {key: 'attributeTypeKey', label: 'Type kind', choices: 'attributeTypes'},
      {key: 'attributeTypeValue', label: 'Type', choices: 'typeValues', open: true,
       hint: 'A primitive type, or a schema for the kinds array and schema.'},
      {key: 'folderName', label: 'Folder', choices: 'attributeFolders', open: true, hint: 'A sub-folder of attributes; empty for none.'},
    ],
  },
  {
    id: 'dsl-schema', group: 'Description files', title: 'Schema file',
    path: '/drume-dsl/schema', writesCode: false, cli: 'gen drume-dsl-schema',
    intro: 'Writes schemas/NAME.yaml into the description folder.',
    fields: [
      {key: 'schemaName', label: 'Schema name'},
      {key: 'schemaDescription', label: 'Description'},
      {key: 'attributeRefs', label: 'Referenced attributes', list: true, choices: 'attributeNames'},
      {key: 'attributeNames', label: 'New string attributes', list: true},
    ],
  },
  {
    id: 'dsl-service', group: 'Description files', title: 'Service and method files',
    path: '/drume-dsl/service', writesCode: false, cli: 'gen drume-dsl-service',
    intro: 'Writes services/NAME/service.yaml and services/NAME/methods/METHOD.yaml; the method name CURD writes the five basic methods.',
    fields: [
      {key: 'serviceName', label: 'Service name', choices: 'services', open: true},
      {key: 'serviceDescription', label: 'Service description'},
      {key: 'methodName', label: 'Method name', choices: 'methods', open: true, hint: 'CURD writes create, update, get, remove and list.'},
      {key: 'methodDescription', label: 'Method description'},
      {key: 'methodType', label: 'Method type', choices: 'methodTypes', open: true,
       hint: 'c: command, q: query.'},
      {key: 'payloadAttributeRefs', label: 'Payload: referenced attributes', list: true,
       choices: 'attributeNames'},
      {key: 'payloadAttributeNames', label: 'Payload: new string attributes', list: true},
      {key: 'resultAttributeRefs', label: 'Result: referenced attributes', list: true,
       choices: 'attributeNames'},
      {key: 'resultAttributeNames', label: 'Result: new string attributes', list: true},
    ],
  },
  {
    id: 'dsl-api', group: 'Description files', title: 'HTTP API file',
    path: '/drume-dsl/api', writesCode: false, cli: 'gen drume-dsl-api',
    intro: 'Writes api/http/NAME.yaml into the description folder.',
    fields: [
      {key: 'apiType', label: 'API type', choices: 'apiTypes', open: true},
      {key: 'apiName', label: 'API name', choices: 'routers', open: true},
      {key: 'serviceName', label: 'Service name', choices: 'services', open: true},
      {key: 'isBaseCurd', label: 'With the basic CURD routes', bool: true},
    ],
  },
  {
    id: 'openapi', group: 'API document', title: 'OpenAPI document', path: '/tessik/openapi',
    writesCode: true, cli: 'gen openapi',
    intro: 'Writes document/openapi/swagger.yaml, the OpenAPI 2.0 document of the folder.',
    fields: [
      {key: 'version', label: 'Version', hint: 'For example v2.'},
    ],
  },
];

// The fixed lists of the help routes, by the key of their answer.
const FIXED_LISTS = {
  primitiveTypes: '/help/attribute/primitive-types',
  domainTypes: '/help/domain/types',
  webFrameworks: '/help/web-frameworks',
  persistentFrameworks: '/help/persistent-frameworks',
  momFrameworks: '/help/mom-frameworks',
  attributeTypes: '/help/attribute/types',
  deployWays: '/help/deploy-ways',
};

// The lists read from the description folder, by the key of their answer.
const FOLDER_LISTS = {
  attributes: '/help/attributes',
  schemas: '/help/schemas',
  services: '/help/services',
  routers: '/help/api/http/routers',
};

const STORE_KEY = 'vantor.folder';

// What the lists hold now, by the names the forms' `choices` use.
const lists = {};

const $ = (id) => document.getElementById(id);

function plural(n, word) {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

// replaceChildren without the absent parts.
function fill(parent, ...children) {
  parent.replaceChildren(...children.flat(Infinity).filter((c) => c !== null && c !== undefined));
}

function el(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (v === undefined || v === null || v === false) continue;
    if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of children.flat(Infinity)) {
    if (c === null || c === undefined || c === false) continue;
    e.append(c instanceof Node ? c : document.createTextNode(String(c)));
  }
  return e;
}

// ---- the description folder ----

function folder() {
  return {
    drumesPath: $('drumes-path').value,
    drumeName: $('drume-name').value.trim(),
    codePath: $('code-path').value,
  };
}

function loadFolder() {
  try {
    const saved = JSON.parse(localStorage.getItem(STORE_KEY) || '{}');
    $('drumes-path').value = saved.drumesPath || '';
    $('drume-name').value = saved.drumeName || '';
    $('code-path').value = saved.codePath || '';
  } catch (e) {
    // A broken entry is ignored; the fields stay empty.
  }
}

function saveFolder() {
  try {
    localStorage.setItem(STORE_KEY, JSON.stringify(folder()));
  } catch (e) {
    // Storage may be off; the page still works for this visit.
  }
}

function showJoined() {
  const f = folder();
  $('joined-drume').textContent = f.drumesPath + f.drumeName || '(not set)';
  $('joined-code').textContent = f.codePath + f.drumeName || '(not set)';
  const warnings = [];
  for (const [name, value] of [['description root', f.drumesPath], ['code root', f.codePath]]) {
    if (value && !/[\/\\]$/.test(value)) {
      warnings.push(`The ${name} does not end with "/": it is joined to the folder name as written.`);
    }
  }
  $('root-warning').textContent = warnings.join(' ');
  $('root-warning').hidden = warnings.length === 0;
  $('folder-summary').textContent = f.drumeName ? f.drumesPath + f.drumeName : 'not chosen';
}

// The headers that choose the folder. Browsers send header values in Latin-1 only.
function folderHeaders(withCode) {
  const f = folder();
  const h = {'X-Drumes-Path': f.drumesPath, 'X-Drume-Name': f.drumeName};
  if (withCode) h['X-Code-Path'] = f.codePath;
  for (const [k, v] of Object.entries(h)) {
    if (/[^\x00-\xff]/.test(v)) {
      throw new Error(`${k}: a browser sends only Latin-1 characters in a header; "${v}" has others.`);
    }
  }
  return h;
}

// The envelope of a route: {code, msg, data}. Throws when no envelope came back.
async function call(path, options = {}) {
  const res = await fetch(path, options);
  const text = await res.text();
  if (res.status !== 200) {
    throw new Error(`HTTP ${res.status}${text ? ': ' + text.slice(0, 200) : ''}`);
  }
  try {
    return JSON.parse(text);
  } catch (e) {
    throw new Error('the answer is not JSON: ' + text.slice(0, 200));
  }
}

// Takes each field's declaration from the server: required or not, how messages name it, the
// command line's default and, for lists no help route gives, the allowed values. A form or field
// the server does not declare stops the page: the two would disagree on what a request means.
async function loadDeclarations() {
  const env = await call('/help/commands');
  const byPath = new Map(env.data.commands.map((c) => [c.path, c]));
  for (const form of FORMS) {
    const command = byPath.get(form.path);
    if (!command) throw new Error(`the server has no route ${form.path}`);
    const options = new Map(command.options.map((o) => [o.key, o]));
    for (const field of form.fields) {
      const option = options.get(field.key);
      if (!option) throw new Error(`${form.path} takes no field ${field.key}`);
      field.required = option.required;
      field.what = option.what;
      field.def = option.default;
      if (option.allowed.length && field.choices && !(field.choices in FIXED_LISTS)) {
        lists[field.choices] = option.allowed;
      }
    }
  }
}

async function loadFixedLists() {
  await Promise.all(Object.entries(FIXED_LISTS).map(async ([key, path]) => {
    try {
      const env = await call(path);
      if (env.code === 0) lists[key] = env.data[key];
    } catch (e) {
      lists[key] = [];
    }
  }));
}

// Reads the folder's lists; answers one line per list that could not be read.
async function loadFolderLists() {
  const problems = [];
  let headers;
  try {
    headers = folderHeaders(false);
  } catch (e) {
    return [e.message];
  }
  await Promise.all(Object.entries(FOLDER_LISTS).map(async ([key, path]) => {
    try {
      const env = await call(path, {headers});
      if (env.code === 0) {
        lists[key] = env.data[key];
      } else {
        lists[key] = [];
        problems.push(`${key}: ${env.msg}`);
      }
    } catch (e) {
      lists[key] = [];
      problems.push(`${key}: ${e.message}`);
    }
  }));
  const groups = lists.attributes || [];
  // The last group holds the files directly in attributes; the others are its sub-folders.
  lists.attributeFolders = groups.slice(0, -1).map((g) => g.groupName);
  lists.attributeNames = [...new Set(groups.flatMap((g) => g.attributeNames))].sort();
  lists.typeValues = [...(lists.primitiveTypes || []), ...(lists.schemas || [])];
  lists.methodsByService = {};
  await Promise.all((lists.services || []).map(async (service) => {
    try {
      const env = await call('/help/service/methods?serviceName=' + encodeURIComponent(service),
                             {headers});
      lists.methodsByService[service] = env.code === 0 ? env.data.methods : [];
    } catch (e) {
      lists.methodsByService[service] = [];
    }
  }));
  return problems;
}

async function useFolder() {
  saveFolder();
  showJoined();
  const status = $('lists-status');
  status.replaceChildren(el('p', {text: 'Reading the lists of the folder…'}));
  const problems = await loadFolderLists();
  refreshChoices();
  const counts = [
    plural((lists.schemas || []).length, 'schema'),
    plural((lists.services || []).length, 'service'),
    plural((lists.routers || []).length, 'HTTP API file'),
    plural((lists.attributeNames || []).length, 'attribute'),
  ].join(', ');
  fill(status,
      el('p', {class: problems.length ? 'warning' : 'ok', id: 'lists-summary'},
         problems.length ? 'Some lists could not be read:' : `Lists read: ${counts}.`),
      problems.length ? el('ul', {}, problems.map((p) => el('li', {text: p}))) : null);
  modelStale = true;
}

// ---- the forms ----

function fieldId(form, field) {
  return `${form.id}-${field.key}`;
}

function choicesOf(form, field) {
  if (field.choices === 'methods') {
    const service = document.getElementById(`${form.id}-serviceName`)?.value || '';
    return ['CURD', ...((lists.methodsByService || {})[service] || [])];
  }
  if (field.choices === 'typeValues') {
    const kind = document.getElementById(`${form.id}-attributeTypeKey`)?.value || '';
    if (kind === 'primitive') return lists.primitiveTypes || [];
    if (kind === 'schema') return lists.schemas || [];
  }
  return lists[field.choices] || [];
}

// Fills the choices of every field from the lists, keeping what was chosen or typed.
function refreshChoices() {
  for (const form of FORMS) {
    for (const field of form.fields) {
      if (!field.choices) continue;
      const id = fieldId(form, field);
      const values = choicesOf(form, field);
      if (field.list) {
        const box = $(id + '-choices');
        const checked = new Set([...box.querySelectorAll('input:checked')].map((c) => c.value));
        box.replaceChildren(...values.map((v, i) => el('label', {class: 'check'},
            el('input', {type: 'checkbox', value: v, checked: checked.has(v),
                         id: `${id}-choice-${i}`}), ' ', v)));
        box.closest('fieldset').querySelector('.none').hidden = values.length > 0;
      } else if (field.open) {
        $(id + '-list').replaceChildren(...values.map((v) => el('option', {value: v})));
      } else {
        const select = $(id);
        const current = select.value;
        select.replaceChildren(
            el('option', {value: ''}, field.required ? '— choose —' : '— none —'),
            ...values.map((v) => el('option', {value: v}, v)));
        // The first filling selects the command line's default; later ones keep the choice.
        const initial = select.dataset.filled ? current : field.def;
        select.value = values.includes(initial) ? initial : '';
        if (values.length) select.dataset.filled = 'true';
      }
    }
  }
}

function fieldControl(form, field) {
  const id = fieldId(form, field);
  const hintId = field.hint ? id + '-hint' : null;
  const errorId = id + '-error';
  const described = [hintId, errorId].filter(Boolean).join(' ');
  const keyLabel = el('span', {class: 'key'}, field.key);
  const mark = field.required ?
      el('span', {class: 'required'}, el('span', {'aria-hidden': 'true'}, '*'),
         el('span', {class: 'sr-only'}, ' (required)')) : null;
  const hint = field.hint ? el('p', {class: 'hint', id: hintId, text: field.hint}) : null;
  const error = el('p', {class: 'field-error', id: errorId, hidden: true});

  if (field.bool) {
    return el('div', {class: 'field field-bool', 'data-key': field.key},
        el('input', {type: 'checkbox', id, name: field.key, 'aria-describedby': described}),
        el('label', {for: id}, field.label, ' ', keyLabel), hint, error);
  }
  if (field.list) {
    const other = el('input', {type: 'text', id, name: field.key, autocomplete: 'off',
                               spellcheck: 'false', 'aria-describedby': described});
    const legendId = id + '-legend';
    return el('fieldset', {class: 'field field-list', 'data-key': field.key,
                           'aria-describedby': described},
        el('legend', {id: legendId}, field.label, ' ', keyLabel, mark),
        field.choices ? el('div', {class: 'choices', id: id + '-choices'}) : null,
        field.choices ? el('p', {class: 'none hint', text: 'No attribute files found.'}) : null,
        el('label', {for: id, class: 'sub'},
           field.choices ? 'Other names' : 'Names', ' (separated by commas or spaces)'),
        other, hint, error);
  }
  let control;
  if (field.choices && !field.open) {
    control = el('select', {id, name: field.key, 'aria-describedby': described,
                            'aria-required': field.required ? 'true' : null});
  } else {
    control = el('input', {type: 'text', id, name: field.key, autocomplete: 'off',
                           spellcheck: 'false', 'aria-describedby': described,
                           value: field.def || null,
                           'aria-required': field.required ? 'true' : null,
                           list: field.choices ? id + '-list' : null});
  }
  return el('div', {class: 'field', 'data-key': field.key},
      el('label', {for: id}, field.label, ' ', keyLabel, mark),
      control,
      field.choices && field.open ? el('datalist', {id: id + '-list'}) : null,
      hint, error);
}

function formValues(form) {
  const body = {};
  for (const field of form.fields) {
    const id = fieldId(form, field);
    if (field.bool) {
      body[field.key] = $(id).checked;
    } else if (field.list) {
      const chosen = field.choices ?
          [...$(id + '-choices').querySelectorAll('input:checked')].map((c) => c.value) : [];
      const typed = $(id).value.split(/[\s,]+/).filter(Boolean);
      body[field.key] = [...new Set([...chosen, ...typed])];
    } else {
      body[field.key] = $(id).value.trim();
    }
  }
  return body;
}

function clearMessages(panel) {
  for (const e of panel.querySelectorAll('.field-error')) {
    e.hidden = true;
    e.textContent = '';
  }
  for (const c of panel.querySelectorAll('[aria-invalid]')) c.removeAttribute('aria-invalid');
  const top = panel.querySelector('.form-error');
  top.hidden = true;
  top.textContent = '';
}

// The field a validation message is about: "ModelName.Required.  ..." names it by its key, a
// refused name by how the server calls the field.
function fieldOfMessage(form, msg) {
  const m = /^([A-Za-z]+)\.Required\./.exec(msg);
  if (m) {
    const key = m[1].charAt(0).toLowerCase() + m[1].slice(1);
    const f = form.fields.find((x) => x.key === key);
    if (f) return f;
  }
  return form.fields.find((x) => x.what && msg.includes(x.what)) || null;
}

function showFieldError(form, field, msg) {
  const id = fieldId(form, field);
  const error = $(id + '-error');
  error.textContent = msg;
  error.hidden = false;
  const control = $(id);
  control.setAttribute('aria-invalid', 'true');
  control.focus();
}

function showTopError(panel, text) {
  const top = panel.querySelector('.form-error');
  top.textContent = text;
  top.hidden = false;
  top.focus();
}

// The folder a form's files are written under, and its paths as shown: relative to it.
function outputOf(form) {
  const f = folder();
  const out = form.writesCode ? f.codePath + f.drumeName : f.drumesPath + f.drumeName;
  const prefix = out.replace(/\/?$/, '/');
  return {out, prefix, rel: (p) => (p.startsWith(prefix) ? p.slice(prefix.length) : p)};
}

function actionBadge(action) {
  return el('span', {class: 'action ' + action}, action);
}

// The server's note ends with the path the line already shows.
function noteOf(change) {
  const note = change.note || '';
  if (!note.endsWith(change.path)) return note;
  return note.slice(0, note.length - change.path.length).replace(/[：:\s]+$/, '');
}

function noteView(change) {
  return change.note ? [' — ', el('span', {class: 'note', lang: 'zh'}, noteOf(change))] : null;
}

// A unified diff of one file, collapsed. Lines are text nodes: a file's content is never markup.
function diffView(text, name) {
  const pre = el('pre', {class: 'diff', tabindex: '0', 'aria-label': 'Diff of ' + name});
  let inHunk = false;  // before the first hunk, "---"/"+++" name the two sides
  text.replace(/\n$/, '').split('\n').forEach((line, i) => {
    let kind = '';
    if (line.startsWith('@@')) {
      kind = 'hunk';
      inHunk = true;
    } else if (!inHunk && (line.startsWith('---') || line.startsWith('+++'))) {
      kind = 'meta';
    } else if (line.startsWith('+')) {
      kind = 'add';
    } else if (line.startsWith('-')) {
      kind = 'del';
    }
    if (i) pre.append('\n');
    pre.append(el('span', {class: kind ? 'line ' + kind : 'line', text: line}));
  });
  return el('details', {class: 'diff'}, el('summary', {}, 'Diff of ', el('code', {}, name)), pre);
}

function keptList(kept, rel) {
  return [
    el('p', {}, `${plural(kept.length, 'file')} left as ${kept.length === 1 ? 'it is' : 'they are'}:`),
    el('ul', {class: 'kept'}, kept.map((c) => el('li', {'data-path': c.path},
        el('code', {}, rel(c.path)), noteView(c)))),
  ];
}

// The answer of a Generate: the files written (with how, when not simply new), the conflicts to
// resolve, and the files left alone with the reason.
function showWritten(form, answer, data, updating) {
  const paths = data.filePaths || [];
  const changes = data.changes || [];
  const {out, prefix, rel} = outputOf(form);
  const actionOf = new Map(changes.map((c) => [c.path, c.action]));
  const kept = changes.filter((c) => c.action === 'kept');
  const parts = [];
  if (data.status === 2) {
    const conflicts = changes.filter((c) => c.action === 'conflict');
    parts.push(el('div', {class: 'conflicts'},
        el('p', {class: 'warning'},
           `Conflicts: ${plural(conflicts.length, 'file')} written with conflict markers, where ` +
           'your edits and the new generation change the same lines. Resolve the blocks between ',
           el('code', {}, '<<<<<<<'), ' and ', el('code', {}, '>>>>>>>'), ' before building:'),
        el('ul', {}, conflicts.map((c) => el('li', {'data-path': c.path}, el('code', {}, rel(c.path)))))));
  }
  if (paths.length) {
    parts.push(
        el('p', {class: 'ok'}, `${paths.length} ${paths.length === 1 ? 'file' : 'files'} written`,
           paths.every((p) => p.startsWith(prefix)) ? [' under ', el('code', {}, out)] : null, ':'),
        el('ul', {class: 'written'}, paths.map((p) => {
          const action = actionOf.get(p);
          return el('li', {'data-path': p, 'data-action': action},
              el('code', {}, rel(p)), action && action !== 'written' ? [' ', actionBadge(action)] : null);
        })));
  } else {
    let why;
    if (updating) {
      why = kept.length ? 'the files that exist already hold this generation, or are left as they are for the reasons below.' :
                          'the files already hold this generation.';
    } else {
      why = kept.length ? 'every file these options write already exists, and without update an existing file is left as it is.' :
                          'the options select no file (no web framework, no persistence), or the files they add to already have everything.';
    }
    parts.push(el('p', {class: 'ok nothing', text: 'Nothing written: ' + why}));
  }
  if (kept.length) parts.push(keptList(kept, rel));
  if (kept.length && !updating) {
    parts.push(el('p', {class: 'hint'}, 'To bring the new generation into existing files, check ',
                  '“Bring changes into existing files”; Preview shows what that would do.'));
  }
  fill(answer, parts);
}

// The answer of a Preview: what Generate with update would do to each file, with its diff.
function showPreview(form, answer, changes) {
  const {out, rel} = outputOf(form);
  const counts = {};
  for (const c of changes) counts[c.action] = (counts[c.action] || 0) + 1;
  fill(answer, el('div', {class: 'preview'},
      el('p', {class: 'preview-head'}, el('strong', {}, 'Nothing written yet.'),
         ' Preview of Generate with “Bring changes into existing files” checked, under ',
         el('code', {}, out), ':'),
      changes.length ?
          [el('p', {}, Object.entries(counts).map(([a, n]) => `${n} ${a}`).join(', ') + '.'),
           el('ul', {class: 'changes'}, changes.map((c) => el('li', {'data-path': c.path, 'data-action': c.action},
               actionBadge(c.action), ' ', el('code', {}, rel(c.path)), noteView(c),
               c.diff ? diffView(c.diff, rel(c.path)) : null)))] :
          el('p', {class: 'nothing'}, 'No file would change: the files already hold this generation.')));
}

// Generate sends the form with the update choice; Preview asks the same run to decide as an
// update does, with diffs, and write nothing (dryRun).
async function submit(form, panel, preview) {
  clearMessages(panel);
  const answer = panel.querySelector('.answer');
  const buttons = panel.querySelectorAll('form button');
  const body = formValues(form);
  if (preview) Object.assign(body, {update: true, dryRun: true, diff: true});
  else body.update = $(form.id + '-update').checked;
  answer.replaceChildren(el('p', {text: preview ? 'Previewing…' : 'Generating…'}));
  for (const b of buttons) b.disabled = true;
  try {
    const env = await call(form.path, {
      method: 'POST',
      headers: {...folderHeaders(form.writesCode), 'Content-Type': 'application/json'},
      body: JSON.stringify(body),
    });
    if (env.code === 0) {
      if (preview) {
        showPreview(form, answer, env.data.changes || []);
      } else {
        showWritten(form, answer, env.data, body.update);
        if (!form.writesCode) {
          // New description files: the choices and the model change with them.
          await loadFolderLists();
          refreshChoices();
          modelStale = true;
        }
      }
    } else if (env.code === 501) {
      answer.replaceChildren(el('p', {class: 'failed',
          text: `${preview ? 'No preview' : 'Not generated'}: the request was refused.`}));
      const field = fieldOfMessage(form, env.msg);
      if (field) showFieldError(form, field, env.msg);
      else showTopError(panel, env.msg);
    } else {
      answer.replaceChildren(el('p', {class: 'failed', text: preview ? 'The preview failed.' : 'Generation failed.'}));
      showTopError(panel, `Error ${env.code}: ${env.msg}`);
    }
  } catch (e) {
    answer.replaceChildren();
    showTopError(panel, e.message);
  } finally {
    for (const b of buttons) b.disabled = false;
  }
}

function buildForms() {
  const main = $('main');
  const nav = $('nav');
  const modelItem = nav.lastElementChild;
  let group = null;
  let groupList = null;
  for (const form of FORMS) {
    if (form.group !== group) {
      group = form.group;
      groupList = el('ul');
      nav.insertBefore(el('li', {class: 'group'}, el('span', {class: 'group-name'}, group), groupList),
                       modelItem);
    }
    groupList.append(el('li', {}, el('a', {href: '#' + form.id}, form.title)));

    const titleId = form.id + '-title';
    const panel = el('section', {id: 'panel-' + form.id, class: 'panel', hidden: true,
                                 'aria-labelledby': titleId});
    const f = el('form', {novalidate: true, 'data-path': form.path});
    f.append(...form.fields.map((field) => fieldControl(form, field)));
    f.append(el('p', {class: 'legend-note'}, el('span', {'aria-hidden': 'true'}, '* '),
                'marks a required field.'));
    const update = form.id + '-update';
    f.append(el('div', {class: 'field field-bool regen'},
        el('input', {type: 'checkbox', id: update, name: 'update', 'aria-describedby': update + '-hint'}),
        el('label', {for: update}, 'Bring changes into existing files (update)'),
        el('p', {class: 'hint', id: update + '-hint'},
           'Files you have not edited are replaced by the new generation, edited ones are merged ' +
           'with it, and where both change the same lines the file gets conflict markers. ' +
           'Unchecked, existing files are left as they are.')));
    f.append(el('div', {class: 'actions'},
        el('button', {type: 'submit'}, 'Generate'),
        el('button', {type: 'button', class: 'secondary preview', 'aria-describedby': form.id + '-preview-hint',
                      onclick: () => submit(form, panel, true)}, 'Preview'),
        el('span', {class: 'hint', id: form.id + '-preview-hint'},
           'Preview lists what Generate with update would do to each file, with the diffs, and writes nothing.')));
    f.addEventListener('submit', (ev) => {
      ev.preventDefault();
      submit(form, panel, false);
    });
    panel.append(
        el('h2', {id: titleId, tabindex: '-1'}, form.title),
        el('p', {class: 'intro'}, form.intro, ' ',
           el('span', {class: 'route'}, 'POST ', el('code', {}, form.path), ', like ',
              el('code', {}, 'vantor ' + form.cli), '.')),
        el('p', {class: 'form-error', role: 'alert', tabindex: '-1', hidden: true}),
        f,
        el('div', {class: 'answer', role: 'status', 'aria-live': 'polite'}));
    main.append(panel);
    // Choices that follow another field's value.
    for (const field of form.fields) {
      if (field.choices === 'methods' || field.choices === 'typeValues') {
        const source = field.choices === 'methods' ? 'serviceName' : 'attributeTypeKey';
        $(`${form.id}-${source}`).addEventListener('change', refreshChoices);
        $(`${form.id}-${source}`).addEventListener('input', refreshChoices);
      }
    }
  }
}

// ---- the model ----

let modelStale = true;

function schemaLink(name, known) {
  return known.has(name) ? el('a', {href: '#schema-' + name}, name) : el('span', {}, name);
}

// A type with the schema names in it made into links.
function typeView(attr, known) {
  const type = attr.type || '';
  const names = attr.schemas || [];
  if (!names.length) return el('code', {}, type);
  const code = el('code');
  const pattern = new RegExp(`\\b(${names.map((n) => n.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|')})\\b`, 'g');
  let last = 0;
  for (const m of type.matchAll(pattern)) {
    code.append(type.slice(last, m.index), schemaLink(m[0], known));
    last = m.index + m[0].length;
  }
  code.append(type.slice(last));
  return code;
}

function attributesTable(attrs, known, caption) {
  if (!attrs.length) return el('p', {class: 'hint'}, caption + ': none.');
  return el('table', {class: 'attrs'},
      el('caption', {}, caption),
      el('thead', {}, el('tr', {}, ['Name', 'Type', 'Required', 'Description'].map(
          (h) => el('th', {scope: 'col'}, h)))),
      el('tbody', {}, attrs.map((a) => el('tr', {},
          el('th', {scope: 'row'}, el('code', {}, a.name)),
          el('td', {}, typeView(a, known)),
          el('td', {}, a.required ? 'required' : ''),
          el('td', {}, a.description || '')))));
}

function fileLine(file) {
  return el('p', {class: 'file'}, 'File: ', el('code', {}, file || '(unknown)'));
}

function nameList(names, link) {
  const out = [];
  names.forEach((n, i) => {
    if (i) out.push(', ');
    out.push(link(n));
  });
  return out;
}

function relation(label, names, link) {
  if (!names.length) return null;
  return [el('dt', {}, label), el('dd', {}, nameList(names, link))];
}

// The map at the top of the model view: one card per item with arrows to what it uses. HTTP
// APIs reach services, services' methods take and give schemas, schemas nest and combine others.
function card(kind, name, href, edges, empty) {
  return el('li', {class: 'card ' + kind},
      el('span', {class: 'badge ' + kind}, kind === 'http' ? 'HTTP' : kind), ' ',
      el('a', {href, class: 'node'}, name),
      edges.length ?
          el('ul', {class: 'edges'}, edges.map((e) => el('li', {class: 'edge ' + (e.how || '')},
              el('span', {class: 'how'}, e.label + ' '), e.target))) :
          el('p', {class: 'hint'}, empty));
}

function modelMap(schemas, services, https, known) {
  const link = (n) => schemaLink(n, known);
  const usedBy = (m) => {
    const names = [];
    for (const a of [...m.payload, ...m.result]) {
      for (const n of a.schemas || []) if (!names.includes(n)) names.push(n);
    }
    return names;
  };
  const apiCards = https.map((h) => card('http', h.name, '#http-' + h.name, [
    {label: `→ ${plural(h.routes.length, 'route')} to service`,
     target: el('a', {href: '#service-' + h.service}, h.service)},
  ], ''));
  const serviceCards = services.map((s) => {
    const schemasUsed = [];
    for (const m of s.methods) for (const n of usedBy(m)) if (!schemasUsed.includes(n)) schemasUsed.push(n);
    const commands = s.methods.filter((m) => m.type === 'command').length;
    return card('service', s.name, '#service-' + s.name, [
      {label: `${plural(commands, 'command')}, ${plural(s.methods.length - commands, 'query')
          .replace(/querys$/, 'queries')}`, target: null},
      ...(schemasUsed.length ? [{label: '→ uses', target: nameList(schemasUsed, link)}] : []),
    ], '');
  });
  const schemaCards = schemas.map((s) => card('schema', s.name, '#schema-' + s.name, [
    ...(s.nests.length ? [{label: '→ nests', how: 'nests', target: nameList(s.nests, link)}] : []),
    ...(s.combines.length ?
        [{label: '⊕ combines', how: 'combines', target: nameList(s.combines, link)}] : []),
  ], 'uses no other schema'));
  const column = (title, cards) => el('div', {class: 'map-column'},
      el('h4', {}, title), cards.length ? el('ul', {class: 'cards'}, cards) :
      el('p', {class: 'hint'}, 'none'));
  return el('div', {class: 'model-map'},
      column('HTTP APIs', apiCards), column('Services', serviceCards), column('Schemas', schemaCards));
}

function renderModel(model) {
  const view = $('model-view');
  const schemas = model.schemas || [];
  const services = model.services || [];
  const https = model.httpServices || [];
  const known = new Set(schemas.map((s) => s.name));

  const nestedBy = {};
  const combinedInto = {};
  for (const s of schemas) {
    for (const n of s.nests) (nestedBy[n] = nestedBy[n] || []).push(s.name);
    for (const n of s.combines) (combinedInto[n] = combinedInto[n] || []).push(s.name);
  }
  // The routes that reach each method, by "service/method".
  const routesOf = {};
  for (const h of https) {
    for (const r of h.routes) {
      const k = h.service + '/' + r.method;
      (routesOf[k] = routesOf[k] || []).push({...r, http: h.name});
    }
  }
  const link = (n) => schemaLink(n, known);
  const p = model.project || {};

  const parts = [];
  parts.push(el('section', {class: 'overview', 'aria-labelledby': 'overview-title'},
      el('h3', {id: 'overview-title'}, 'Overview'),
      el('p', {}, p.name ? [el('strong', {}, p.name), p.title ? ` — ${p.title}` : '', '. '] : '',
         [plural(schemas.length, 'schema'), plural(services.length, 'service'),
          plural(services.reduce((n, s) => n + s.methods.length, 0), 'method'),
          plural(https.reduce((n, h) => n + h.routes.length, 0), 'HTTP route')].join(', ') + '.',
         p.file ? [' Project file: ', el('code', {}, p.file), '.'] : ''),
      modelMap(schemas, services, https, known)));

  parts.push(el('section', {'aria-labelledby': 'schemas-title'},
      el('h3', {id: 'schemas-title'}, 'Schemas'),
      schemas.map((s) => el('article', {class: 'item', id: 'schema-' + s.name, 'data-schema': s.name},
          el('h4', {}, el('span', {class: 'badge schema'}, 'schema'), ' ', s.name),
          s.description ? el('p', {}, s.description) : null,
          fileLine(s.file),
          el('dl', {class: 'relations'},
             relation('Nests', s.nests, link),
             relation('Combines', s.combines, link),
             relation('Nested in', nestedBy[s.name] || [], link),
             relation('Combined into', combinedInto[s.name] || [], link)),
          attributesTable(s.attributes, known, 'Attributes of ' + s.name)))));

  parts.push(el('section', {'aria-labelledby': 'services-title'},
      el('h3', {id: 'services-title'}, 'Services'),
      services.map((s) => el('article', {class: 'item', id: 'service-' + s.name, 'data-service': s.name},
          el('h4', {}, el('span', {class: 'badge service'}, 'service'), ' ', s.name),
          s.description ? el('p', {}, s.description) : null,
          fileLine(s.file),
          s.methods.map((m) => {
            const routes = routesOf[s.name + '/' + m.name] || [];
            return el('details', {class: 'method', id: `method-${s.name}-${m.name}`,
                                  'data-method': m.name},
                el('summary', {},
                   el('code', {class: 'method-name'}, m.name), ' ',
                   el('span', {class: 'badge ' + m.type}, m.type), ' ',
                   m.description ? el('span', {}, m.description) : null,
                   routes.length ? el('span', {class: 'routes-inline'},
                       routes.map((r) => el('span', {class: 'route-chip'},
                           el('span', {class: 'verb'}, r.verb), ' ', r.path))) : null),
                fileLine(m.file),
                routes.length ?
                    el('p', {}, 'Reached by: ', nameList(routes, (r) => el('a',
                        {href: '#http-' + r.http}, `${r.verb} ${r.path}`))) :
                    el('p', {class: 'hint'}, 'No HTTP route reaches it.'),
                attributesTable(m.payload, known, 'Payload'),
                attributesTable(m.result, known, 'Result'));
          })))));

  parts.push(el('section', {'aria-labelledby': 'http-title'},
      el('h3', {id: 'http-title'}, 'HTTP APIs'),
      https.length ? null : el('p', {class: 'hint'}, 'No HTTP API file.'),
      https.map((h) => el('article', {class: 'item', id: 'http-' + h.name, 'data-http': h.name},
          el('h4', {}, el('span', {class: 'badge http'}, 'HTTP'), ' ', h.name),
          el('p', {}, 'Exposes the service ', el('a', {href: '#service-' + h.service}, h.service),
             h.paths.length ? [' under ', nameList(h.paths, (x) => el('code', {}, x))] : null, '.'),
          fileLine(h.file),
          el('table', {class: 'routes'},
             el('caption', {}, 'Routes of ' + h.name),
             el('thead', {}, el('tr', {}, ['Verb', 'Path', 'Method'].map(
                 (x) => el('th', {scope: 'col'}, x)))),
             el('tbody', {}, h.routes.map((r) => el('tr', {'data-route': `${r.verb} ${r.path}`},
                 el('td', {}, el('span', {class: 'verb'}, r.verb)),
                 el('td', {}, el('code', {}, r.path)),
                 el('td', {}, el('a', {href: `#method-${h.service}-${r.method}`}, r.method))))))))));

  view.replaceChildren(...parts);
}

async function loadModel() {
  const status = $('model-status');
  status.replaceChildren(el('p', {text: 'Reading the model…'}));
  try {
    const env = await call('/model', {headers: folderHeaders(false)});
    if (env.code !== 0) {
      $('model-view').replaceChildren();
      status.replaceChildren(el('p', {class: 'failed', role: 'alert'},
                                `The folder does not read (code ${env.code}): ${env.msg}`));
      return;
    }
    renderModel(env.data);
    modelStale = false;
    status.replaceChildren(el('p', {class: 'ok', text: 'Model read from ' + (folder().drumesPath + folder().drumeName) + '.'}));
  } catch (e) {
    status.replaceChildren(el('p', {class: 'failed', role: 'alert', text: e.message}));
  }
}

// Model items are addressed by hash too (#schema-order); they live in the model panel.
function panelOf(hash) {
  const id = hash.replace(/^#/, '');
  if (!id) return {panel: $('panel-folder'), target: null};
  const direct = document.getElementById('panel-' + id);
  if (direct) return {panel: direct, target: null};
  if (/^(schema|service|method|http)-/.test(id)) return {panel: $('panel-model'), target: id};
  return {panel: $('panel-folder'), target: null};
}

// Shows the panel of the address's hash. After a move (a hashchange event) the focus goes to the
// panel's heading or the item, so that keyboard and screen reader users land where they went.
async function route(moved) {
  const {panel, target} = panelOf(location.hash);
  for (const p of document.querySelectorAll('.panel')) p.hidden = p !== panel;
  const current = panel.id.replace(/^panel-/, '');
  for (const a of document.querySelectorAll('#nav a')) {
    if (a.getAttribute('href') === '#' + current) a.setAttribute('aria-current', 'page');
    else a.removeAttribute('aria-current');
  }
  if (panel.id === 'panel-model' && modelStale) await loadModel();
  if (target) {
    const t = document.getElementById(target);
    if (t) {
      if (t.tagName === 'DETAILS') t.open = true;
      t.scrollIntoView();
      t.setAttribute('tabindex', '-1');
      if (moved) t.focus({preventScroll: true});
    }
    return;
  }
  if (moved) panel.querySelector('h2').focus();
}

async function start() {
  await loadDeclarations();
  buildForms();
  loadFolder();
  showJoined();
  for (const id of ['drumes-path', 'drume-name', 'code-path']) $(id).addEventListener('input', showJoined);
  $('folder-form').addEventListener('submit', (ev) => {
    ev.preventDefault();
    useFolder();
  });
  $('model-reload').addEventListener('click', loadModel);
  await loadFixedLists();
  refreshChoices();
  if (folder().drumeName) await useFolder();
  window.addEventListener('hashchange', route);
  await route();
  document.body.dataset.ready = 'true';
}

start();
