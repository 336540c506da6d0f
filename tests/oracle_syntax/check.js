'use strict';
// Reads the Oracle text of every statement with a PL/SQL grammar, since no
// Oracle server runs here and a slip in one would otherwise first show at a
// site's login. Prints file:line:column for each error and exits non-zero.
//
//   node check.js DIR...            every *.oracle.sql under DIR
//   node check.js --expect LIST     each "file:line:column" of LIST must fail there

// Node 18's optimiser takes ten seconds and a gigabyte over the grammar's
// keyword switches (thousands of cases); leaving functions that large to the
// interpreter costs nothing here. Set before the grammar is loaded.
require('v8').setFlagsFromString('--max-optimized-bytecode-size=16384');
const fs = require('fs');
const path = require('path');
const { ANTLRInputStream, BailErrorStrategy, CommonTokenStream, Token } = require('antlr4ts');
const { PredictionMode } = require('antlr4ts/atn/PredictionMode');
const { CaseChangingStream } = require('antlr4ts-sql/dist/src/models/CaseChangingStream');
const { PlSqlLexer } = require('antlr4ts-sql/dist/src/grammar-output/plsql/PlSqlLexer');
const { PlSqlParser } = require('antlr4ts-sql/dist/src/grammar-output/plsql/PlSqlParser');

// The grammar's lexer knows keywords in capitals only; the package's stream
// folds the case but loses the tokens' text, which the messages need.
class UpperCaseStream extends CaseChangingStream {
  getText(interval) { return this._stream.getText(interval); }
}

const quote = (s) => `'${s.replace(/\s+/g, ' ')}'`;

function expected(parser) {
  const names = parser.getExpectedTokens().toStringVocabulary(parser.vocabulary);
  // A list of hundreds of keywords says nothing; a short one points at the fix.
  return names.split(',').length <= 6 ? `; esperado ${names}` : '';
}

function positionOf(text, offset) {
  const before = text.slice(0, offset).split('\n');
  return { line: before.length, column: before[before.length - 1].length + 1 };
}

// Oracle's SET ROLE role [IDENTIFIED BY password] is not in the grammar. The
// module keeps the text up to BY and appends the password itself
// (host_interface/U_Datamodule_Library.cpp), so the text must be exactly these
// words; the role is a plain (unquoted) Oracle identifier. Any text that starts
// with SET ROLE is held to this rule instead of the grammar.
const ROLE_WORDS = [/^SET$/i, /^ROLE$/i, /^[A-Za-z][A-Za-z0-9_$#]*$/, /^IDENTIFIED$/i, /^BY$/i];

function roleErrors(text) {
  const words = [...text.matchAll(/\S+/g)];
  for (let i = 0; i < ROLE_WORDS.length; i++) {
    if (i >= words.length)
      return [{ ...positionOf(text, text.trimEnd().length), message: 'SET ROLE incompleto: esperado SET ROLE papel IDENTIFIED BY' }];
    if (!ROLE_WORDS[i].test(words[i][0]))
      return [{ ...positionOf(text, words[i].index), message: `palavra inesperada ${quote(words[i][0])} em SET ROLE papel IDENTIFIED BY` }];
  }
  if (words.length > ROLE_WORDS.length)
    return [{ ...positionOf(text, words[ROLE_WORDS.length].index),
              message: 'texto depois de IDENTIFIED BY: a senha é acrescentada pelo módulo' }];
  return [];
}

// rule: 'statement' (unit_statement, where parsing stops after one statement)
// or 'script' (sql_script, statements up to the end of the text).
// quick: SLL prediction, giving up (null) at the first error.
function parse(text, rule, quick) {
  const errors = [];
  const lexer = new PlSqlLexer(new UpperCaseStream(new ANTLRInputStream(text), true));
  const tokens = new CommonTokenStream(lexer);
  const parser = new PlSqlParser(tokens);
  lexer.removeErrorListeners();
  lexer.addErrorListener({
    syntaxError: (_r, _s, line, column) => errors.push(
      { line, column: column + 1, message: `caractere inesperado: ${text.split('\n')[line - 1].charAt(column)}` }),
  });
  parser.removeErrorListeners();
  parser.addErrorListener({
    syntaxError: (recognizer, symbol, line, column) => {
      const near = symbol.type === Token.EOF ? 'fim do texto' : quote(symbol.text);
      errors.push({ line, column: column + 1, message: `erro de sintaxe perto de ${near}${expected(recognizer)}` });
    },
  });
  if (quick) {
    parser.interpreter.setPredictionMode(PredictionMode.SLL);
    parser.errorHandler = new BailErrorStrategy();
  }
  try {
    rule === 'script' ? parser.sql_script() : parser.unit_statement();
  } catch (e) {
    if (quick)
      return null;
    throw e;
  }
  return { errors, next: tokens.LT(1) };
}

// A text is one statement, as the module runs it: the statement rule must
// take it to its end. The script rule alone would not do: it takes a stray
// word after a statement for a second statement (a procedure call), and
// splits a.b.c in a condition into a.b and a call of .c. It does place an
// error better, ending at the end of the text, so it reports the faults.
function grammarErrors(text) {
  const clean = (r) => r !== null && r.errors.length === 0 && r.next.type === Token.EOF;
  if (clean(parse(text, 'statement', true)))
    return [];
  const statement = parse(text, 'statement', false);
  if (clean(statement))
    return [];
  // The first error only: those after it come of the parser's recovery.
  const script = parse(text, 'script', false);
  if (script.errors.length > 0)
    return script.errors.slice(0, 1);
  if (statement.errors.length > 0)
    return statement.errors.slice(0, 1);
  const next = statement.next;
  return [{ line: next.line, column: next.charPositionInLine + 1,
            message: `texto depois do fim do comando: ${quote(next.text)}` }];
}

// The text outside comments, literals, quoted names and parentheses, each
// character of those a blank: what orders a statement's own rows, and not
// a subquery's (a rendition that orders inside a subquery stands for a
// database function that orders inside itself).
function topLevel(text) {
  let out = '';
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '-' && text[i + 1] === '-') {
      while (i < text.length && text[i] !== '\n') { out += ' '; i++; }
      out += '\n';
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      const stop = end < 0 ? text.length : end + 2;
      out += text.slice(i, stop).replace(/[^\n]/g, ' ');
      i = stop - 1;
    } else if (c === "'" || c === '"') {
      let j = i + 1;
      while (j < text.length && !(text[j] === c && text[j + 1] !== c)) j += text[j] === c ? 2 : 1;
      out += text.slice(i, j + 1).replace(/[^\n]/g, ' ');
      i = j;
    } else if (c === '(') {
      depth++;
      out += ' ';
    } else if (c === ')') {
      depth--;
      out += ' ';
    } else {
      out += depth > 0 && c !== '\n' ? ' ' : c;
    }
  }
  return out;
}

const ordersRows = (text) => /\border\s+by\b/i.test(topLevel(text));

// A rendition (the .sqlite.sql beside an Oracle text) that orders its rows
// tells what readers of them expect; without the same on Oracle, the rows
// come in whatever order the plan gives.
function orderErrors(file, text) {
  const rendition = file.replace(/(\.oracle)?\.sql$/, '.sqlite.sql');
  if (rendition === file || !fs.existsSync(rendition) || ordersRows(text)
      || !ordersRows(fs.readFileSync(rendition, 'utf8')))
    return [];
  return [{ ...positionOf(text, text.trimEnd().length),
            message: `sem ORDER BY, mas ${path.basename(rendition)} ordena as linhas: a ordem ficaria a cargo do plano` }];
}

function errorsOf(file) {
  const text = fs.readFileSync(file, 'utf8');
  if (/^\s*SET\s+ROLE\b/i.test(text))
    return roleErrors(text);
  const errors = grammarErrors(text);
  return errors.length > 0 ? errors : orderErrors(file, text);
}

// Build trees inside the source tree (a CMakeCache.txt) hold copies; hidden
// folders and npm's are not ours.
const skipped = (dir, name) =>
  name.startsWith('.') || name === 'node_modules' || fs.existsSync(path.join(dir, 'CMakeCache.txt'));

function statementFiles(dir, found = []) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory() && !skipped(full, entry.name))
      statementFiles(full, found);
    else if (entry.isFile() && entry.name.endsWith('.oracle.sql'))
      found.push(full);
  }
  return found;
}

const shown = (file) => path.relative(process.cwd(), file) || file;
const report = (file, e) => console.log(`${shown(file)}:${e.line}:${e.column}: ${e.message}`);

function checkTree(dirs) {
  const files = dirs.flatMap((d) => statementFiles(path.resolve(d))).sort();
  if (files.length === 0) {
    console.log(`nenhum *.oracle.sql em ${dirs.join(', ')}`);
    return 1;
  }
  let failed = 0;
  for (const file of files) {
    const errors = errorsOf(file);
    errors.forEach((e) => report(file, e));
    if (errors.length > 0)
      failed++;
  }
  console.log(`${files.length} textos Oracle lidos, ${failed} com erro`);
  return failed > 0 ? 1 : 0;
}

// The checker checked: each broken text must be refused at the place written
// for it, so a parser that stopped reporting (or reported elsewhere) shows.
function checkExpected(list) {
  const base = path.dirname(path.resolve(list));
  const cases = fs.readFileSync(list, 'utf8').split('\n').filter((l) => l.trim() && !l.startsWith('#'));
  let failed = 0;
  for (const c of cases) {
    const [, name, line, column] = c.trim().match(/^(.+):(\d+):(\d+)$/);
    const file = path.join(base, name);
    const errors = errorsOf(file);
    errors.forEach((e) => report(file, e));
    const first = errors[0];
    if (!first || first.line !== Number(line) || first.column !== Number(column)) {
      console.log(`${shown(file)}: esperado erro em ${line}:${column}, ${first ? `veio em ${first.line}:${first.column}` : 'nenhum erro'}`);
      failed++;
    }
  }
  console.log(`${cases.length} textos errados, ${failed} sem o erro esperado`);
  return failed > 0 || cases.length === 0 ? 1 : 0;
}

const args = process.argv.slice(2);
if (args.length === 0 || (args[0] === '--expect' && args.length !== 2)) {
  console.log('uso: node check.js PASTA... | node check.js --expect LISTA');
  process.exit(2);
}
process.exitCode = args[0] === '--expect' ? checkExpected(args[1]) : checkTree(args);
