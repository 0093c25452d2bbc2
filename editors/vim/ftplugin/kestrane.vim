" Settings for Kestrane map files: XML-shaped, one element to a line.
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

" Comments, and the zelvor-disable directive, are XML comments.
setlocal commentstring=<!--\ %s\ -->
setlocal comments=s:<!--,m:\ \ \ \ ,e:-->
" Element words and rule names hold dashes (kestrane-map, one-way-exit).
setlocal iskeyword+=-
setlocal matchpairs+=<:>

" :make checks the map's folder; the quick-fix list reads zelvor-check's gcc
" format (the count line at the end is no finding), without colour even when
" FORCE_COLOR is set.
setlocal makeprg=zelvor-check\ --format=gcc\ --color=never\ %:h:S
setlocal errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:\ %trror:\ %m,%f:%l:\ %tarning:\ %m,%-G%.%#

let b:undo_ftplugin = 'setlocal commentstring< comments< iskeyword< matchpairs<'
      \ . ' makeprg< errorformat<'
