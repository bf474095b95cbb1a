// The lint run of the web page, its service worker and server, and the web
// tests (tests-web/lint.test.mjs runs it with the rest of the web tests).
import { createRequire } from "node:module";

// The linter and its tables are the web tests' packages (tests-web/node_modules).
const require = createRequire(new URL("./tests-web/package.json", import.meta.url));
const { default: js } = await import(require.resolve("@eslint/js"));
const { default: globals } = await import(require.resolve("globals"));

// What the tests' functions find in the game's page when they run there.
const PAGE = { pimo: "readonly", Module: "readonly", canvas: "readonly" };

export default [
  { ignores: ["build/**", "**/node_modules/**", "tools/**", "fuzz/**", "bench/**"] },
  {
    files: ["web/js/**/*.js"],
    ...js.configs.recommended,
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.browser },
  },
  {
    files: ["web/sw.js"],
    ...js.configs.recommended,
    languageOptions: { ecmaVersion: 2022, sourceType: "script", globals: globals.serviceworker },
  },
  {
    files: ["web/**/*.mjs", "tests-web/**/*.mjs"],
    ...js.configs.recommended,
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: { ...globals.node, ...globals.browser, ...PAGE } },
  },
  {
    files: ["web/**/*.js", "web/**/*.mjs", "tests-web/**/*.mjs"],
    rules: {
      "no-unused-vars": ["error", { args: "none", caughtErrors: "none" }],
      eqeqeq: ["error", "always"],
      "prefer-const": "error",
      "no-var": "error",
    },
  },
];
