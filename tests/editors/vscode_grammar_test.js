// The VS Code extension's TextMate grammar, run by VS Code's own engine
// (vscode-textmate with the Oniguruma regular expressions): which scope each
// part of a map gets.
//   node vscode_grammar_test.js GRAMMAR.json NPM_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [grammarPath, npmDir] = process.argv.slice(2);
const need = (name) => require(path.resolve(npmDir, 'node_modules', name));
const textmate = need('vscode-textmate');
const oniguruma = need('vscode-oniguruma');

const lines = [
  '<?xml ?>',
  "<kestrane-map title='Pellmoor' from='1' to='Tarn.Tarn Space.10'>",
  "<location num='1' flags='dark'>",
  '<!-- zelvor-disable one-way-exit, ZV401 -->',
  '<name>Landing Pad</name>',
  '<desc>A square of stone; the exits are north and in.</desc>',
  "<exits n='2' in='4' x='9'/>",
  "<events enter='pad-lights' no-exit='locked'/>",
  '<!-- TODO a second gate -->',
  '</location>',
  '</kestrane-map>',
];

// [line (1-based), text on it, innermost scope expected there ('' for none)]
const cases = [
  [1, 'xml', 'entity.name.tag.xml.kestrane'],
  [2, '<', 'punctuation.definition.tag.begin.kestrane'],
  [2, 'kestrane-map', 'entity.name.tag.kestrane'],
  [2, 'title', 'entity.other.attribute-name.kestrane'],
  [2, 'Pellmoor', 'string.quoted.single.kestrane'],
  [2, 'to', 'entity.other.attribute-name.kestrane'],
  [3, 'location', 'entity.name.tag.kestrane'],
  [3, 'flags', 'entity.other.attribute-name.kestrane'],
  [4, 'zelvor-disable', 'keyword.control.directive.kestrane'],
  [4, 'one-way-exit', 'constant.other.rule-name.kestrane'],
  [4, 'ZV401', 'constant.other.rule-id.kestrane'],
  [5, 'name', 'entity.name.tag.kestrane'],
  [5, 'Landing', ''],
  [6, 'exits', ''],
  [7, 'exits', 'entity.name.tag.kestrane'],
  [7, 'n=', 'keyword.other.exit-key.kestrane'],
  [7, '2', 'string.quoted.single.kestrane'],
  [7, 'in=', 'keyword.other.exit-key.kestrane'],
  [7, 'x=', 'entity.other.attribute-name.kestrane'],
  [7, '/>', 'punctuation.definition.tag.end.kestrane'],
  [8, 'enter', 'support.function.event-key.kestrane'],
  [8, 'no-exit', 'support.function.event-key.kestrane'],
  [9, 'a second', 'comment.block.kestrane'],
  [9, 'TODO', 'keyword.other.todo.kestrane'],
  [10, 'location', 'entity.name.tag.kestrane'],
];

async function main() {
  const wasm = fs.readFileSync(path.join(npmDir, 'node_modules/vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () =>
      textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath),
  });
  const grammar = await registry.loadGrammar('text.kestrane');
  if (!grammar) throw new Error('the grammar does not load as text.kestrane');

  let state = textmate.INITIAL;
  const tokens = lines.map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    return result.tokens;
  });
  let failures = 0;
  for (const [lnum, text, expected] of cases) {
    const column = lines[lnum - 1].indexOf(text);
    if (column < 0) throw new Error(`"${text}" not on line ${lnum}`);
    const token = tokens[lnum - 1].find((t) => t.startIndex <= column && column < t.endIndex);
    const scopes = token.scopes.slice(1);  // less the grammar's own text.kestrane
    const innermost = scopes.length ? scopes[scopes.length - 1] : '';
    if (innermost !== expected) {
      failures++;
      console.error(`FAIL "${text}" on line ${lnum}: ${innermost || '(none)'}, expected ` +
                    `${expected || '(none)'} (${scopes.join(' ')})`);
    }
  }
  if (failures) process.exit(1);
  console.log(`all ${cases.length} grammar cases passed`);
}

main().catch((error) => {
  console.error(`FAIL ${error.stack}`);
  process.exit(1);
});
