" Syntax of Kestrane map files (*.loc): the declaration, elements and their
" attributes, the exit and event keys, quoted values, comments and the
" <!-- zelvor-disable RULE[, RULE...] --> directive.
if exists('b:current_syntax')
  finish
endif

syntax case match
" Names and descriptions may run over lines: sync from a little way back.
syntax sync minlines=20

syntax region kestraneDeclaration start=+<?xml\>+ end=+?>+ oneline

" A tag, one to a line. The exits and events tags know their keys; items that
" start at the same place are tried last-defined first.
syntax region kestraneTag matchgroup=kestraneTagDelim start=+</\=\ze\s*[A-Za-z]+ end=+/\=>+
      \ oneline contains=kestraneElement,kestraneAttribute,kestraneValue
syntax region kestraneExitsTag matchgroup=kestraneTagDelim start=+<\ze\s*exits\>+ end=+/\=>+
      \ oneline contains=kestraneElement,kestraneAttribute,kestraneExitKey,kestraneValue
syntax region kestraneEventsTag matchgroup=kestraneTagDelim start=+<\ze\s*events\>+ end=+/\=>+
      \ oneline contains=kestraneElement,kestraneAttribute,kestraneEventKey,kestraneValue

syntax match kestraneElement contained
      \ +\%(</\=\s*\)\@<=/\=\%(kestrane-map\|location\|name\|desc\|exits\|events\)\>-\@!+
syntax match kestraneAttribute contained +\<[A-Za-z_][-A-Za-z0-9_]*\ze=+
syntax match kestraneExitKey contained
      \ +\<\%(n\|ne\|e\|se\|s\|sw\|w\|nw\|up\|down\|in\|out\)\ze='+
syntax match kestraneEventKey contained +\<\%(enter\|no-exit\|in-room\|search\)\ze='+
syntax match kestraneValue contained +'[^']*'+

syntax keyword kestraneTodo contained TODO FIXME XXX
syntax region kestraneComment start=+<!--+ end=+-->+ contains=kestraneTodo,@Spell
" Defined after the comment so that it wins where both start.
syntax region kestraneDirective matchgroup=kestraneDirectiveWord
      \ start=+<!--\s*zelvor-disable\>+ end=+-->+ contains=kestraneDirectiveRule
syntax match kestraneDirectiveRule contained +\<\%(ZV\d\{3}\|[a-z][a-z0-9]*\%(-[a-z0-9]\+\)*\)\>+

highlight default link kestraneDeclaration PreProc
highlight default link kestraneTagDelim Delimiter
highlight default link kestraneElement Statement
highlight default link kestraneAttribute Type
highlight default link kestraneExitKey Identifier
highlight default link kestraneEventKey Special
highlight default link kestraneValue String
highlight default link kestraneComment Comment
highlight default link kestraneTodo Todo
highlight default link kestraneDirective Comment
highlight default link kestraneDirectiveWord PreProc
highlight default link kestraneDirectiveRule Constant

let b:current_syntax = 'kestrane'
