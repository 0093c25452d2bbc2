// Starts the Zelvor language server, zelvor-lsp, for Kestrane maps. The
// server does the work (diagnostics, definitions, hovers, symbols, fixes);
// this only starts it over stdio and tells it when map files change on disk.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function serverOptions() {
  const config = vscode.workspace.getConfiguration('zelvor');
  return {
    command: config.get('server.path', 'zelvor-lsp'),
    args: config.get('server.args', []),
  };
}

async function activate(context) {
  const clientOptions = {
    documentSelector: [{ scheme: 'file', language: 'kestrane' }],
    synchronize: {
      // Maps changed by another program (git checkout, a generator).
      fileEvents: vscode.workspace.createFileSystemWatcher('**/*.{loc,LOC}'),
    },
  };
  client = new LanguageClient('zelvor', 'Zelvor', serverOptions(), clientOptions);
  context.subscriptions.push(
    vscode.commands.registerCommand('zelvor.restartServer', () => client.restart()));
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `Zelvor: could not start the language server "${serverOptions().command}": ${error.message}` +
      ' (install zelvor-lsp or set zelvor.server.path)');
  }
}

async function deactivate() {
  if (client) {
    await client.stop();
  }
}

module.exports = { activate, deactivate };
