#!/usr/bin/env python3
"""A generated Go service, built on the real modules, served against a real database.

For each description folder and persistence framework (go-pg on PostgreSQL, beego ORM on
MariaDB): vantor writes the project (skeleton, every schema, every service, every HTTP API file),
`go mod tidy`, `go build` and `go vet` build it, the binary is started on 127.0.0.1, every route
gets a real request (create, get, update, list, the other commands, remove; each answer's envelope
has code 0 and carries what was sent), the property-based API tester schemathesis runs against it
with the document of `vantor gen openapi --port beego` (the checks on the server's answers: no
server error, status code, content type and body conforming to the document), the binary is
stopped, and `go test ./...` runs the project's own generated tests, with one of ours that sends a
local message through the project's message factory. The databases are private instances (scripts/test-databases.sh)
stopped at the end, whatever happens.

Usage: generated_service_test.py VANTOR SOURCE_DIR BUILD_DIR
Prints 'N passed, N failed' last; exits 1 on any failure.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import yaml

VANTOR, SOURCE, BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
CASES = [
    # (description root, folder name)
    (os.path.join(SOURCE, "examples", "drumes"), "shop"),
    (os.path.join(SOURCE, "tests", "fixtures", "running"), "library"),
]
FRAMEWORKS = ["pg", "beego"]
MODCACHE = os.path.join(BUILD, "go", "modcache")
SCHEMATHESIS = os.path.join(BUILD, "venv", "bin", "st")
# The tester's settings: the checks that concern the server's answers, a fixed seed, bounded
# examples per operation and time per request.
TESTER_ARGS = ["-c", "not_a_server_error,status_code_conformance,content_type_conformance,"
               "response_schema_conformance", "--max-examples", "50", "--seed", "20261217",
               "--request-timeout", "10", "--no-color"]


class Failure(Exception):
    pass


def run(cmd, cwd=None, env=None, timeout=900):
    """Runs `cmd`; a failure names the command and shows its output."""
    p = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=timeout)
    out = p.stdout.decode("utf-8", "replace")
    if p.returncode != 0:
        raise Failure("command failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), out[-6000:]))
    return out


def go_env():
    env = dict(os.environ)
    env.update({
        "GOMODCACHE": MODCACHE,
        "GOCACHE": os.path.join(BUILD, "go", "cache"),
        # The module cache, filled and checked against the committed go.sum by
        # scripts/go-modules.sh, is the only proxy: nothing is fetched.
        "GOPROXY": "file://" + os.path.join(MODCACHE, "cache", "download"),
        "GOSUMDB": "off",
        "GOTOOLCHAIN": "local",
        "GOWORK": "off",
        "GOFLAGS": "-mod=mod",
    })
    return env


def pinned_requirements():
    """Every requirement of tests/gomodules/go.mod, made a minimum before tidy (see go_toolchain.h)."""
    reqs, block = [], False
    with open(os.path.join(SOURCE, "tests", "gomodules", "go.mod")) as f:
        for line in f:
            line = line.strip()
            if line == "require (":
                block = True
            elif line == ")":
                block = False
            elif block:
                path, version = line.split()[:2]
                if path != "github.com/orvane/drumelib":
                    reqs.append("-require=%s@%s" % (path, version))
    return reqs


def generate(drumes, name, pf, code):
    """Writes the whole project with vantor; returns the description's HTTP API base paths."""
    folder = os.path.join(drumes, name)

    def gen(*args):
        run([VANTOR, "gen"] + list(args) + ["-e", drumes + "/", "-c", code + "/", "-n", name])

    gen("go-project", "--wf", "beego", "--pf", pf, "--mf", "sarama")
    for f in sorted(os.listdir(os.path.join(folder, "schemas"))):
        schema = yaml.safe_load(open(os.path.join(folder, "schemas", f)))["metadata"]
        attrs = schema.get("attributes") or []
        entity = any(a.get("name") == "id" for a in attrs)
        if entity:
            gen("domain", "--mn", schema["name"], "--mt", "entity", "--pf", pf)
        else:
            gen("domain", "--mn", schema["name"], "--mt", "valueObject")
    for svc in sorted(os.listdir(os.path.join(folder, "services"))):
        gen("service", "--sn", svc, "--pn", svc)
    for f in sorted(os.listdir(os.path.join(folder, "api", "http"))):
        gen("http", "--sfn", f[:-5], "--rn", f[:-5])
    docs = []
    for port in ([], ["--port", "beego"]):
        doc_root = tempfile.mkdtemp(dir=os.path.dirname(code))
        run([VANTOR, "gen", "openapi"] + port + ["-e", drumes + "/", "-c", doc_root + "/", "-n", name])
        docs.append(os.path.join(doc_root, name, "document", "openapi", "swagger.yaml"))
    # The description's document names the routes and bodies; the beego contract is the tester's.
    with open(docs[0]) as f:
        return yaml.safe_load(f), docs[1]


def build(project):
    env = go_env()
    run(["go", "mod", "edit"] + pinned_requirements(), cwd=project, env=env)
    run(["go", "mod", "tidy"], cwd=project, env=env)
    run(["go", "build", "-o", "service", "."], cwd=project, env=env)
    run(["go", "vet", "./..."], cwd=project, env=env)


# A test of ours put into the generated project: a message published through the project's own
# factory (local messages, in a memory store publisher and receiver share) reaches the handler
# registered with the receiver the factory makes, once.
LOCAL_MESSAGING_TEST = """package messaging

import (
	"testing"

	"%(module)s/pkg/application/factory"
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/message/localstore"
)

func TestLocalMessagePublishedThroughTheFactoryIsDelivered(t *testing.T) {
	store := localstore.NewMemoryStore()
	options := map[string]interface{}{"localMessageOptions": map[string]interface{}{
		"converterType": "",
		"storeType":     localstore.StoreTypeMemory,
		"storeOptions":  map[string]interface{}{localstore.OptionStore: store},
	}}
	publisher, err := factory.CreateMessagePublisher(options)
	if err != nil {
		t.Fatal(err)
	}
	receiver, err := factory.CreateMessageReceiver(options)
	if err != nil {
		t.Fatal(err)
	}
	var got []string
	if err := receiver.RegisterMessageHandler("orderPaid", func(m *application.Message) error {
		got = append(got, m.Value)
		return nil
	}); err != nil {
		t.Fatal(err)
	}
	message := &application.Message{Id: 1, MessageType: "orderPaid", Value: `{"id": 1}`}
	if err := publisher.PublishMessages([]*application.Message{message}, nil); err != nil {
		t.Fatal(err)
	}
	deliverer := receiver.(interface{ DeliverPending() (int, error) })
	for pass := 0; pass < 2; pass++ {
		if _, err := deliverer.DeliverPending(); err != nil {
			t.Fatal(err)
		}
	}
	if len(got) != 1 || got[0] != `{"id": 1}` {
		t.Fatalf("delivered %%q, want the one message once", got)
	}
}
"""


def add_messaging_test(project):
    module = run(["go", "list", "-m"], cwd=project, env=go_env()).strip()
    folder = os.path.join(project, "test", "messaging")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "local_messaging_test.go"), "w") as f:
        f.write(LOCAL_MESSAGING_TEST % {"module": module})


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def database_env(pf, dbs):
    if pf == "pg":
        return {"POSTGRESQL_HOST": "127.0.0.1", "POSTGRESQL_PORT": dbs["VANTOR_TEST_PG_PORT"],
                "POSTGRESQL_USER": "vantor", "POSTGRESQL_PASSWORD": "vantor",
                "POSTGRESQL_DB_NAME": "vantor", "DISABLE_SQL_GENERATE_PRINT": "1"}
    return {"MYSQL_HOST": "127.0.0.1", "MYSQL_PORT": dbs["VANTOR_TEST_MYSQL_PORT"],
            "MYSQL_USER": "vantor", "MYSQL_PASSWORD": "vantor", "MYSQL_DB_NAME": "vantor"}


# Sample values: each call gives other ones, so an update really changes what it sends.
def sample(schema, defs, variant, depth=0):
    if "$ref" in schema:
        return sample(defs[schema["$ref"].split("/")[-1]], defs, variant, depth)
    t = schema.get("type")
    if t == "object" or "properties" in schema:
        if depth > 4:
            return {}
        return {k: sample(v, defs, variant, depth + 1)
                for k, v in (schema.get("properties") or {}).items()}
    if t == "array":
        return [sample(schema.get("items", {}), defs, variant, depth + 1)]
    if t == "integer":
        return 3 + variant
    if t == "number":
        return 1.5 + variant
    if t == "boolean":
        return variant % 2 == 1
    if schema.get("format") == "date-time":
        return "2024-01-0%dT03:04:05Z" % (2 + variant)
    return "value%d" % variant


def flatten(body, defs, schema):
    """The Go family's commands take nested schemas' members at the top level (lists stay)."""
    out = {}
    for key, value in body.items():
        if isinstance(value, dict):
            out.update(flatten(value, defs, schema))
        else:
            out[key] = value
    return out


def find_key(data, key):
    """The first value under `key` anywhere in `data` (depth first), or a sentinel."""
    if isinstance(data, dict):
        if key in data:
            return data[key]
        for v in data.values():
            found = find_key(v, key)
            if found is not MISSING:
                return found
    elif isinstance(data, list):
        for v in data:
            found = find_key(v, key)
            if found is not MISSING:
                return found
    return MISSING


MISSING = object()


def request(base, method, path, body=None):
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(base + path, data=data, method=method.upper(),
                                 headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            status, text = r.status, r.read().decode()
    except urllib.error.HTTPError as e:
        status, text = e.code, e.read().decode()
    try:
        answer = json.loads(text)
    except ValueError:
        raise Failure("%s %s: HTTP %d, not JSON: %s" % (method.upper(), path, status, text[:500]))
    if status != 200:
        raise Failure("%s %s: HTTP %d: %s" % (method.upper(), path, status, text[:500]))
    return answer


def expect_ok(answer, what):
    if answer.get("code") != 0:
        raise Failure("%s: code %r, msg %r" % (what, answer.get("code"), answer.get("msg")))
    return answer.get("data")


def expect_sent(sent, data, what):
    for key, value in sent.items():
        got = find_key(data, key)
        if got is MISSING:
            raise Failure("%s: %r sent but not in the answer %s" % (what, key, json.dumps(data)))
        if isinstance(value, float) and isinstance(got, (int, float)):
            ok = abs(got - value) < 1e-9
        elif isinstance(value, str) and "T03:04:05Z" in value and isinstance(got, str):
            ok = got.startswith(value[:19])
        else:
            ok = got == value
        if not ok:
            raise Failure("%s: %r sent as %r, answered %r" % (what, key, value, got))


def exercise(base, doc):
    """Every operation of every path: a row is created first; its id fills path wildcards."""
    defs = doc.get("definitions", {})
    ops = {}
    for path, item in doc["paths"].items():
        for verb, op in item.items():
            ops[op["operationId"].split("#")[1]] = (verb, path, op)
    checked = 0
    services = sorted({op_id.split("#")[0] for op_id in
                       (o["operationId"] for item in doc["paths"].values() for o in item.values())})
    for service in services:
        names = {n: v for n, v in ops.items() if v[2]["operationId"].startswith(service + "#")}
        upper = service[0].upper() + service[1:]

        def body_of(op, variant):
            for p in op.get("parameters", []):
                if p.get("in") == "body":
                    return flatten(sample(p["schema"], defs, variant), defs, None)
            return None

        def path_of(path, row_id):
            out = path
            while "{" in out:
                start = out.index("{")
                out = out[:start] + str(row_id) + out[out.index("}") + 1:]
            return out

        def queries(op, variant=0):
            q = [(p["name"], 0 if p["name"] == "offset" else 10 if p["name"] == "limit" else
                  sample(p, defs, variant)) for p in op.get("parameters", [])
                 if p.get("in") == "query"]
            return ("?" + "&".join("%s=%s" % (k, v) for k, v in q)) if q else ""

        create = names.pop("create" + upper, None)
        if create is None:
            continue
        verb, path, op = create
        sent = body_of(op, 0)
        data = expect_ok(request(base, verb, path, sent), "create" + upper)
        entity = data.get(service) if isinstance(data, dict) and service in data else data
        row_id = find_key(entity, "id")
        if not isinstance(row_id, int) or row_id <= 0:
            raise Failure("create%s: no id in %s" % (upper, json.dumps(data)))
        expect_sent(sent, data, "create" + upper)
        checked += 1
        if "get" + upper in names:
            verb, path, op = names.pop("get" + upper)
            data = expect_ok(request(base, verb, path_of(path, row_id)), "get" + upper)
            if find_key(data, "id") != row_id:
                raise Failure("get%s: id %r, created %r" % (upper, find_key(data, "id"), row_id))
            expect_sent(sent, data, "get" + upper)
            checked += 1
        if "update" + upper in names:
            verb, path, op = names.pop("update" + upper)
            changed = body_of(op, 1)
            data = expect_ok(request(base, verb, path_of(path, row_id), changed), "update" + upper)
            expect_sent(changed, data, "update" + upper)
            checked += 1
        if "list" + upper in names:
            verb, path, op = names.pop("list" + upper)
            data = expect_ok(request(base, verb, path + queries(op)), "list" + upper)
            if not isinstance(data, dict) or data.get("count", 0) < 1:
                raise Failure("list%s: %s" % (upper, json.dumps(data)))
            checked += 1
            # A query parameter named like a member of the entity filters by it: other values
            # than the created row's select nothing.
            filters = [p["name"] for p in op.get("parameters", []) if p.get("in") == "query"
                       and p["name"] not in ("offset", "limit")]
            if filters:
                data = expect_ok(request(base, verb, path + queries(op, 5)), "list" + upper)
                if data.get("count") != 0:
                    raise Failure("list%s filtered by %s: %s" % (upper, filters, json.dumps(data)))
                checked += 1
        remove = names.pop("remove" + upper, None)
        for other, (verb, path, op) in sorted(names.items()):
            body = body_of(op, 2)
            expect_ok(request(base, verb, path_of(path, row_id) + queries(op), body), other)
            checked += 1
        if remove is not None:
            verb, path, op = remove
            expect_ok(request(base, verb, path_of(path, row_id)), "remove" + upper)
            checked += 1
            if "get" + upper in ops:
                verb, path, op = ops["get" + upper]
                gone = request(base, verb, path_of(path, row_id))
                if gone.get("code") == 0:
                    raise Failure("get%s after remove%s: still there" % (upper, upper))
    return checked


def property_test(contract, base):
    """schemathesis against the running service; returns its count of operations and cases."""
    # The tester keeps a cache of what it found in its working folder: the document's folder.
    out = run([SCHEMATHESIS, "run", contract, "--url", base] + TESTER_ARGS,
              cwd=os.path.dirname(contract), timeout=600)
    operations = cases = "?"
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.strip().startswith("Tested:"):
            operations = line.split(":")[1].strip()
        if line.strip() == "Test cases:" and i + 1 < len(lines):
            cases = lines[i + 1].strip()
    return "schemathesis: %s operations, %s" % (operations, cases)


def serve(project, env):
    port = free_port()
    env = dict(env, HTTP_PORT=str(port))
    log = open(os.path.join(project, "service.log"), "w")
    proc = subprocess.Popen([os.path.join(project, "service")], cwd=project, env=env,
                            stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 30
    while time.time() < deadline:
        if proc.poll() is not None:
            raise Failure("the service exited with %d:\n%s" %
                          (proc.returncode, open(os.path.join(project, "service.log")).read()[-4000:]))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return proc, "http://127.0.0.1:%d" % port
        except OSError:
            time.sleep(0.2)
    proc.kill()
    raise Failure("the service did not listen on port %d within 30 s" % port)


def main():
    work = tempfile.mkdtemp(prefix="vantor-service-")
    # The database servers run as their own users, who must reach their data folders.
    os.chmod(work, 0o755)
    dbdir = os.path.join(work, "db")
    passed, failed = 0, 0
    try:
        run([os.path.join(SOURCE, "scripts", "test-databases.sh"), "start", dbdir])
        dbs = dict(line.strip().split("=", 1) for line in open(os.path.join(dbdir, "env")) if "=" in line)
        for drumes, name in CASES:
            for pf in FRAMEWORKS:
                label = "%s with %s" % (name, pf)
                code = os.path.join(work, pf + "-" + name)
                os.makedirs(code)
                proc = None
                try:
                    started = time.time()
                    doc, contract = generate(drumes, name, pf, code)
                    project = os.path.join(code, name)
                    build(project)
                    env = dict(go_env(), **database_env(pf, dbs))
                    proc, base = serve(project, env)
                    checked = exercise(base, doc)
                    tested = property_test(contract, base)
                    proc.terminate()
                    proc.wait(timeout=10)
                    proc = None
                    add_messaging_test(project)
                    out = run(["go", "test", "-count=1", "./..."], cwd=project, env=env)
                    if "ok  " not in out or "/test/messaging" not in out:
                        raise Failure("go test ran no test:\n" + out[-3000:])
                    print("PASS %s: %d requests answered as sent, %s, generated tests pass "
                          "(%.1f s)" % (label, checked, tested, time.time() - started))
                    passed += 1
                except (Failure, subprocess.TimeoutExpired) as e:
                    print("FAIL %s: %s" % (label, e))
                    failed += 1
                finally:
                    if proc is not None:
                        proc.kill()
                        proc.wait()
    except Failure as e:
        print("FAIL databases: %s" % e)
        failed += 1
    finally:
        subprocess.run([os.path.join(SOURCE, "scripts", "test-databases.sh"), "stop", dbdir])
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
