#!/usr/bin/env python3
"""Holds the JSON Schemas of the description files against what vantor reads.

Usage: check_json_schemas.py --schemas DIR --vantor BINARY ROOT...

(a) Every description file in the description folders under each ROOT (a folder holding a
    project file is one) must validate against the schema of its kind; each failure prints
    "FILE: message".
(b) A small valid description folder, and each of its variants in ACCEPTED, must pass both the
    schemas and `BINARY validate`; each broken copy of it in BROKEN must fail both: the schemas
    flag the broken file, and `validate` exits 1 with an error located in it.

The schemas themselves are checked too: each is a valid draft-07 schema, every property it
documents has a description, and a definition shared by several files is the same in each.

Exit status 0 when everything agrees, 1 otherwise (with a summary that says which half failed).
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema
import yaml

# --- YAML as vantor reads it ------------------------------------------------------------------

# The YAML 1.2 core schema: vantor types plain scalars by these rules, so "yes", "on" and
# "2001-01-01" stay text and 0o17 is a number, where PyYAML's YAML 1.1 rules say otherwise.
CORE_NULL = re.compile(r"^(?:~|null|Null|NULL|)$")
CORE_BOOL = re.compile(r"^(?:true|True|TRUE|false|False|FALSE)$")
CORE_INT = re.compile(r"^(?:[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$")
CORE_FLOAT = re.compile(
    r"^(?:[-+]?(?:\.[0-9]+|[0-9]+(?:\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?"
    r"|[-+]?\.(?:inf|Inf|INF)|\.(?:nan|NaN|NAN))$")


def _core_int(text):
    if text.startswith("0o"):
        return int(text[2:], 8)
    if text.startswith("0x"):
        return int(text[2:], 16)
    return int(text, 10)


def _core_float(text):
    if CORE_INT.match(text):
        return float(_core_int(text))
    body = text.lstrip("+-")
    if body.lower() == ".inf":
        return float("-inf") if text.startswith("-") else float("inf")
    if body.lower() == ".nan":
        return float("nan")
    return float(text)


class CoreLoader(yaml.SafeLoader):
    """SafeLoader with the core schema's resolvers. A scalar tagged as a type it cannot be (!!int
    abc) and a scalar of a tag vantor does not know stay text, as in vantor. Keys are taken as
    written; one written twice in a map is refused (vantor refuses more: outside lists it also
    counts keys that differ only in case)."""

    yaml_implicit_resolvers = {}
    yaml_constructors = {}

    def construct_mapping(self, node, deep=False):
        mapping = {}
        for key_node, value_node in node.value:
            if not isinstance(key_node, yaml.ScalarNode):
                raise yaml.constructor.ConstructorError(
                    None, None, "a key that is not text", key_node.start_mark)
            if key_node.value in mapping:
                raise yaml.constructor.ConstructorError(
                    None, None, "the key %r appears twice in one map" % key_node.value,
                    key_node.start_mark)
            mapping[key_node.value] = self.construct_object(value_node, deep=deep)
        return mapping


CoreLoader.add_implicit_resolver("tag:yaml.org,2002:null", CORE_NULL, ["~", "n", "N", ""])
CoreLoader.add_implicit_resolver("tag:yaml.org,2002:bool", CORE_BOOL, list("tTfF"))
# Before the float resolver, which matches every integer too.
CoreLoader.add_implicit_resolver("tag:yaml.org,2002:int", CORE_INT, list("-+0123456789"))
CoreLoader.add_implicit_resolver("tag:yaml.org,2002:float", CORE_FLOAT, list("-+0123456789."))


def _scalar_constructor(pattern, convert):
    def construct(loader, node):
        text = loader.construct_scalar(node)
        return convert(text) if pattern.match(text) else text
    return construct


def _any_tag(loader, node):
    if isinstance(node, yaml.MappingNode):
        return loader.construct_mapping(node)
    if isinstance(node, yaml.SequenceNode):
        return loader.construct_sequence(node)
    return loader.construct_scalar(node)


for _tag, _construct in [
    ("tag:yaml.org,2002:null", lambda loader, node: None),
    ("tag:yaml.org,2002:bool", _scalar_constructor(CORE_BOOL, lambda t: t[0] in "tT")),
    ("tag:yaml.org,2002:int", _scalar_constructor(CORE_INT, _core_int)),
    ("tag:yaml.org,2002:float",
     _scalar_constructor(re.compile(CORE_INT.pattern + "|" + CORE_FLOAT.pattern), _core_float)),
    ("tag:yaml.org,2002:str", yaml.SafeLoader.construct_yaml_str),
    ("tag:yaml.org,2002:seq", yaml.SafeLoader.construct_yaml_seq),
    ("tag:yaml.org,2002:map", yaml.SafeLoader.construct_yaml_map),
    (None, _any_tag),
]:
    CoreLoader.add_constructor(_tag, _construct)


def load(path):
    """The first document of the file, as vantor reads only the first."""
    with open(path, encoding="utf-8") as f:
        return next(yaml.load_all(f, Loader=CoreLoader), None)


# --- Description folders -----------------------------------------------------------------------

READABLE = (".yaml", ".yml", ".json")
KINDS = ("project", "attribute", "schema", "service", "method", "http")


def _files(folder):
    """The description files directly in folder, as vantor lists them (hidden names left out)."""
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))
            if not n.startswith(".") and n.endswith(READABLE)
            and os.path.isfile(os.path.join(folder, n))]


def _folders(folder):
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))
            if not n.startswith(".") and os.path.isdir(os.path.join(folder, n))]


def _base(path):
    return os.path.basename(path).split(".")[0]


def description_files(folder):
    """(path, kind) of every file vantor reads in the description folder, by where it lies."""
    out = [(p, "project") for p in _files(folder) if _base(p) == "project"]
    out += [(p, "schema") for p in _files(os.path.join(folder, "schemas"))]
    attributes = os.path.join(folder, "attributes")
    for sub in [attributes] + _folders(attributes):
        out += [(p, "attribute") for p in _files(sub)]
    for service in _folders(os.path.join(folder, "services")):
        # Without service.yaml vantor reads no service file, whatever else is there.
        if os.path.isfile(os.path.join(service, "service.yaml")):
            out += [(p, "service") for p in _files(service) if _base(p) == "service"]
        out += [(p, "method") for p in _files(os.path.join(service, "methods"))]
    out += [(p, "http") for p in _files(os.path.join(folder, "api", "http"))]
    return out


def description_folders(root):
    """The folders under root that hold a project file; their insides are not searched again."""
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders.sort()
        if any(_base(n) == "project" and n.endswith(READABLE) for n in names):
            found.append(folder)
            subfolders[:] = []
    return found


# --- Schemas -----------------------------------------------------------------------------------

def _undocumented(schema, where):
    """Properties without a description. Properties inside anyOf/oneOf branches only restate a
    documented property's constraint, so they are passed over."""
    missing = []
    if isinstance(schema, dict):
        for name, sub in schema.get("properties", {}).items():
            if "description" not in sub:
                missing.append("%s.%s" % (where, name))
        for key, sub in schema.items():
            if key not in ("anyOf", "oneOf", "allOf", "enum", "examples", "required"):
                missing += _undocumented(sub, where + "/" + key)
    elif isinstance(schema, list):
        for i, sub in enumerate(schema):
            missing += _undocumented(sub, "%s[%d]" % (where, i))
    return missing


def load_schemas(folder, problems):
    validators, shared = {}, {}
    for kind in KINDS:
        path = os.path.join(folder, kind + ".schema.json")
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        try:
            jsonschema.Draft7Validator.check_schema(schema)
        except jsonschema.exceptions.SchemaError as e:
            problems.append("%s: not a valid draft-07 schema: %s" % (path, e.message))
            continue
        if schema.get("$schema") != "http://json-schema.org/draft-07/schema#":
            problems.append("%s: \"$schema\" is not draft-07" % path)
        for name in _undocumented(schema, "#"):
            problems.append("%s: property %s has no description" % (path, name))
        for name, definition in schema.get("definitions", {}).items():
            first = shared.setdefault(name, (path, definition))
            if first[1] != definition:
                problems.append("%s: definition %s differs from the one in %s" %
                                (path, name, first[0]))
        validators[kind] = jsonschema.Draft7Validator(schema)
    return validators


def _where(error):
    where = ""
    for step in error.absolute_path:
        where += "[%d]" % step if isinstance(step, int) else ("." if where else "") + step
    return where or "the document"


def _message(error):
    text = error.message
    if len(text) > 160:
        text = text[:157] + "..."
    if error.context:
        # The branch that says why, rather than the one that only wanted another type (null).
        telling = [e for e in error.context if e.validator != "type"] or error.context
        text += " (" + jsonschema.exceptions.best_match(telling).message + ")"
    return text


def schema_failures(validators, folder):
    """"FILE: message" for every schema failure of the files of a description folder."""
    failures = []
    for path, kind in description_files(folder):
        try:
            document = load(path)
        except (yaml.YAMLError, UnicodeDecodeError) as e:
            failures.append("%s: not readable as YAML: %s" % (path, str(e).replace("\n", " ")))
            continue
        for error in validators[kind].iter_errors(document):
            failures.append("%s: %s: %s" % (path, _where(error), _message(error)))
    return failures


# --- The valid folder and its broken copies ----------------------------------------------------

# Small, but with a file of every kind and every kind of value the cases below break.
CLEAN = {
    "project.yaml": """\
version: v1
kind: Project
metadata:
  name: clean
  repository: example.com/clean
""",
    "attributes/userId.yaml": """\
metadata:
  name: userId
  required: true
  type:
    primitive: int64
""",
    "attributes/common/note.yaml": """\
metadata:
  name: note
  description: free text
  type:
    primitive: string
""",
    "schemas/address.yaml": """\
version: v1
kind: Schema
metadata:
  name: address
  attributes:
  - name: city
    required: true
""",
    "schemas/user.yaml": """\
metadata:
  name: user
  description: a customer
  attributes:
  - name: id
    type:
      primitive: int64
  - ref: note
  - name: tags
    type:
      array: string
  - name: home
    type:
      schema: address
  combines:
  - name: address
""",
    "services/user/service.yaml": """\
metadata:
  name: user
""",
    "services/user/methods/getUser.yaml": """\
metadata:
  name: getUser
  type: query
  payload:
  - ref: userId
  result:
  - name: user
    type:
      schema: user
""",
    "services/user/methods/createUser.yaml": """\
metadata:
  name: createUser
  type: command
  payload:
  - name: name
    required: true
""",
    "api/http/user.yaml": """\
metadata:
  service: user
  path: /users
  endpoints:
  - method: getUser
    route:
      get: /{userId}
    params:
    - ref: userId
    responses:
    - code: 200
      description: found
  - method: createUser
    route:
      post: ""
    body:
    - name: name
      required: true
""",
}

# (what is broken, file, text of the valid file, text it is replaced by)
BROKEN = [
    ("attribute entry with a misspelt key", "schemas/user.yaml", "- name: id", "- nmae: id"),
    ("required given as text", "schemas/address.yaml", "required: true", 'required: "yes"'),
    # A boolean under YAML 1.1, text under the core schema vantor reads by.
    ("required: yes", "api/http/user.yaml", "      required: true", "      required: yes"),
    ("attributes given as a map", "schemas/address.yaml",
     "  - name: city\n    required: true", "    city:\n      required: true"),
    ("entry given as text", "schemas/user.yaml", "- ref: note", "- note"),
    ("unknown primitive", "schemas/user.yaml", "primitive: int64", "primitive: integer"),
    ("primitive given as a number", "attributes/userId.yaml", "primitive: int64", "primitive: 64"),
    ("type map with two types", "schemas/user.yaml",
     "      array: string\n", "      array: string\n      primitive: string\n"),
    ("empty type map", "services/user/methods/getUser.yaml",
     "    type:\n      schema: user", "    type: {}"),
    ("attribute file description given as a number", "attributes/common/note.yaml",
     "description: free text", "description: 7"),
    ("schema file without metadata.name", "schemas/address.yaml", "  name: address\n", ""),
    ("combines naming a path", "schemas/user.yaml", "  - name: address", "  - name: ../address"),
    ("method without type", "services/user/methods/createUser.yaml", "  type: command\n", ""),
    ("service name given as a list", "services/user/service.yaml", "name: user", "name: [user]"),
    ("project contact given as text", "project.yaml",
     "  repository: example.com/clean\n",
     "  repository: example.com/clean\n  contact: ops@example.com\n"),
    ("endpoint without route", "api/http/user.yaml", "    route:\n      post: \"\"\n", ""),
    ("HTTP API file with path: 12", "api/http/user.yaml", "path: /users", "path: 12"),
    ("body attribute without name", "api/http/user.yaml",
     "    - name: name\n      required: true", "    - required: true"),
    ("response code given as text", "api/http/user.yaml", "code: 200", 'code: "200"'),
    ("response code not an integer", "api/http/user.yaml", "code: 200", "code: 200.5"),
    ("response code below 100", "api/http/user.yaml", "code: 200", "code: 99"),
    ("response code above 599", "api/http/user.yaml", "code: 200", "code: 600"),
    ("method type other than command or query", "services/user/methods/createUser.yaml",
     "type: command", "type: querry"),
    ("route with a misspelt verb", "api/http/user.yaml", "      post: \"\"", "      pots: \"\""),
    ("kind that is not the folder's", "schemas/address.yaml", "kind: Schema", "kind: Service"),
]

# Variants the reader accepts: the schemas must not be stricter. Same shape as BROKEN.
ACCEPTED = [
    ("empty values read as absent", "schemas/user.yaml", "  description: a customer",
     "  description: ~"),
    ("type map with an empty key beside its type", "schemas/user.yaml",
     "      array: string\n", "      array: string\n      schema:\n"),
    ("response code in hexadecimal", "api/http/user.yaml", "code: 200", "code: 0xC8"),
    ("endpoints key with nothing under it", "api/http/user.yaml",
     CLEAN["api/http/user.yaml"][CLEAN["api/http/user.yaml"].index("  endpoints:"):],
     "  endpoints:\n"),
]

NAME = "clean"
# A diagnostic of `vantor validate`: FILE:LINE:COL: message.
DIAGNOSTIC = re.compile(r"^(.+):\d+:\d+: (.*)$", re.MULTILINE)


def names_error_in(output, path):
    """Whether `validate` printed an error (not a warning) located in the file at path."""
    return any(m.group(1) == path and not m.group(2).startswith("warning:")
               for m in DIAGNOSTIC.finditer(output))


def write_folder(root, files):
    for rel, text in files.items():
        path = os.path.join(root, NAME, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run_validate(vantor, root):
    try:
        r = subprocess.run([vantor, "validate", "-e", root + "/", "-n", NAME],
                           capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        return -1, str(e)
    return r.returncode, r.stdout + r.stderr


def _indent(text):
    return "".join("    " + line + "\n" for line in text.strip().splitlines()[:20])


def _variant(rel, old, new):
    text = CLEAN[rel]
    if text.count(old) != 1:
        raise SystemExit("%r is not written once in %s" % (old, rel))
    return dict(CLEAN, **{rel: text.replace(old, new)})


def check_cases(validators, vantor, schema_problems, reader_problems):
    with tempfile.TemporaryDirectory(prefix="vantor-jsonschema-") as tmp:
        cases = [("the valid folder", None, CLEAN, True)]
        cases += [(what, rel, _variant(rel, old, new), True) for what, rel, old, new in ACCEPTED]
        cases += [(what, rel, _variant(rel, old, new), False) for what, rel, old, new in BROKEN]
        reader_works = True
        for i, (what, rel, files, valid) in enumerate(cases):
            root = os.path.join(tmp, "case%d" % i)
            write_folder(root, files)
            label = what if rel is None else "%s (%s)" % (what, rel)
            failures = schema_failures(validators, os.path.join(root, NAME))
            broken = None if valid else os.path.join(root, NAME, rel)
            if valid:
                schema_problems += ["%s: the schema refuses it: %s" % (label, f) for f in failures]
            elif not any(f.startswith(broken + ":") for f in failures):
                schema_problems.append("%s: the schema accepts it" % label)
            if not reader_works:
                continue
            status, output = run_validate(vantor, root)
            if valid and status != 0:
                reader_problems.append("%s: `validate` exited %d, not 0:\n%s" %
                                       (label, status, _indent(output)))
                # When the valid folder fails, `validate` does not work (an older binary exits 1
                # on an unknown sub-command): the exit statuses of the other cases say nothing.
                if rel is None:
                    reader_works = False
                    if not DIAGNOSTIC.search(output):
                        reader_problems[-1] += ("    (no FILE:LINE:COL diagnostic: does %s have `validate`?"
                                                " The other cases were not run through it.)\n" % vantor)
            elif not valid and (status != 1 or not names_error_in(output, broken)):
                reader_problems.append("%s: `validate` exited %d, not 1 with an error in %s:\n%s" %
                                       (label, status, rel, _indent(output or "(no output)")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--schemas", required=True, help="the folder of the *.schema.json files")
    parser.add_argument("--vantor", required=True, help="the vantor binary")
    parser.add_argument("roots", nargs="+", metavar="ROOT",
                        help="folders holding description folders")
    args = parser.parse_args()

    own_problems = []
    validators = load_schemas(args.schemas, own_problems)
    for line in own_problems:
        print("schemas: " + line)
    if len(validators) != len(KINDS):
        return 1

    files, fixture_failures = 0, []
    for root in args.roots:
        folders = description_folders(root)
        if not folders:
            fixture_failures.append("%s: holds no description folder" % root)
        for folder in folders:
            files += len(description_files(folder))
            fixture_failures += schema_failures(validators, folder)
    for line in fixture_failures:
        print(line)
    print("(a) %d description files checked, %d failures" % (files, len(fixture_failures)))

    schema_problems, reader_problems = [], []
    check_cases(validators, args.vantor, schema_problems, reader_problems)
    for line in schema_problems:
        print("(b) schema half: " + line)
    for line in reader_problems:
        print("(b) reader half: " + line)
    print("(b) %d valid and %d broken folders: schema half %d problems, reader half %d problems" %
          (1 + len(ACCEPTED), len(BROKEN), len(schema_problems), len(reader_problems)))

    failed = [part for part, bad in [
        ("the schemas themselves", own_problems),
        ("(a) description files fail the schemas", fixture_failures),
        ("(b) schema half", schema_problems),
        ("(b) reader half: `vantor validate` disagrees", reader_problems)] if bad]
    if failed:
        print("FAILED: " + "; ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
