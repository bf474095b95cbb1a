// The page's scripts, the service worker, the server and these tests pass
// the linter (eslint.config.mjs at the top of the repository).
import { test } from "node:test";
import assert from "node:assert/strict";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");

test("the web code passes the linter", async () => {
  const eslint = new ESLint({ cwd: root, overrideConfigFile: join(root, "eslint.config.mjs") });
  const results = await eslint.lintFiles(["web/js", "web/sw.js", "web/serve.mjs", "tests-web"]);
  const problems = results.flatMap((r) => r.messages.map((m) => `${r.filePath}:${m.line}: ${m.message} (${m.ruleId})`));
  assert.ok(results.some((r) => r.filePath.endsWith("main.js")), "the page's scripts were linted");
  assert.deepEqual(problems, []);
});
