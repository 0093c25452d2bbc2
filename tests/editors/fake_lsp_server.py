#!/usr/bin/env python3
"""A stand-in for zelvor-lsp that tells the editor how it was started.

Speaks just enough of the Language Server Protocol over stdio for a client to
start it and open documents. For each opened document it publishes one
diagnostic whose message is a JSON object: the root the client gave, the
arguments, the server's process id, and the carriage returns and line feeds of
the text the client sent.
"""
import json
import os
import sys


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if not line:
            return None
        line = line.strip()
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.lower() == b"content-length":
            length = int(value)
    return json.loads(stream.read(length))


def write_message(stream, message):
    body = json.dumps(message).encode()
    stream.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    stream.flush()


def main():
    stdin, stdout = sys.stdin.buffer, sys.stdout.buffer
    root = None
    while True:
        message = read_message(stdin)
        if message is None or message.get("method") == "exit":
            return
        method = message.get("method")
        if method == "initialize":
            root = message["params"].get("rootUri")
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"],
                                   "result": {"capabilities": {"textDocumentSync": 1}}})
        elif method == "textDocument/didOpen":
            document = message["params"]["textDocument"]
            report = {"root": root, "args": sys.argv[1:], "pid": os.getpid(),
                      "crs": document["text"].count("\r"),
                      "lfs": document["text"].count("\n")}
            diagnostic = {"range": {"start": {"line": 0, "character": 0},
                                    "end": {"line": 0, "character": 1}},
                          "severity": 2, "source": "zelvor", "code": "ZV000",
                          "message": json.dumps(report)}
            write_message(stdout, {"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
                                   "params": {"uri": document["uri"],
                                              "diagnostics": [diagnostic]}})
        elif "id" in message:
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"], "result": None})


if __name__ == "__main__":
    main()
