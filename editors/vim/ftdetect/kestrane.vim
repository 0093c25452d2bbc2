" Kestrane map files (*.loc) have the filetype "kestrane".
"
" Their lines end with a carriage return alone. Vim and Neovim only look for
" such lines when 'fileformats' holds "mac", so without help a map opens as one
" long line. While a map is read, 'fileformats' is "unix,dos,mac", so that a
" CR-ended map reads as its lines (and is written back with CRs), a CRLF map as
" "dos" and an LF file as "unix"; the user's value is put back right after the
" read, so other files are read as before. A new map gets CR line ends.

function! s:ReadMapFormats() abort
  if !exists('s:saved_fileformats')
    let s:saved_fileformats = &fileformats
  endif
  set fileformats=unix,dos,mac
endfunction

function! s:RestoreFormats() abort
  if exists('s:saved_fileformats')
    let &fileformats = s:saved_fileformats
    unlet s:saved_fileformats
  endif
endfunction

autocmd BufReadPre,FileReadPre *.loc,*.LOC call s:ReadMapFormats()
autocmd BufReadPost,FileReadPost *.loc,*.LOC call s:RestoreFormats()
autocmd BufNewFile *.loc,*.LOC setlocal fileformat=mac
" "set", not "setfiletype": the generic content check has taken a map for XML by then.
autocmd BufRead,BufNewFile *.loc,*.LOC set filetype=kestrane
