-- The Vim runtime files of editors/vim in headless Neovim: filetype, reading
-- and writing CR-ended maps as lines, the syntax groups and the ftplugin.
local H = dofile(vim.env.ZELVOR_EDITOR_TESTS .. '/harness.lua')

local map_lines = {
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
}

local function joined(ending)
  return table.concat(map_lines, ending) .. ending
end

local function open(path)
  vim.cmd('silent! %bwipeout!')
  vim.v.errmsg = ''
  vim.cmd('edit ' .. vim.fn.fnameescape(path))
end

local function reading_and_filetype(dir)
  H.write(dir .. '/cr.loc', joined('\r'))
  H.write(dir .. '/crlf.loc', joined('\r\n'))
  H.write(dir .. '/lf.loc', joined('\n'))
  H.write(dir .. '/UPPER.LOC', joined('\r'))
  H.write(dir .. '/notes.txt', joined('\r'))
  local cases = {
    { file = 'cr.loc', fileformat = 'mac', map = true, lines = #map_lines },
    { file = 'crlf.loc', fileformat = 'dos', map = true, lines = #map_lines },
    { file = 'lf.loc', fileformat = 'unix', map = true, lines = #map_lines },
    { file = 'UPPER.LOC', fileformat = 'mac', map = true, lines = #map_lines },
    -- Not a map: read with the user's own 'fileformats', so one line.
    { file = 'notes.txt', fileformat = 'unix', map = false, lines = 1 },
  }
  vim.o.fileformats = 'unix,dos'
  for _, c in ipairs(cases) do
    open(dir .. '/' .. c.file)
    H.equal({ vim.bo.fileformat, vim.bo.filetype == 'kestrane', vim.fn.line('$') },
      { c.fileformat, c.map, c.lines }, c.file .. ' fileformat, is a map, lines')
    H.equal(vim.o.fileformats, 'unix,dos', c.file .. ': user fileformats afterwards')
    if c.map then
      H.equal(vim.fn.getline(5), map_lines[5], c.file .. ' line 5')
    end
  end
end

local function writing_keeps_carriage_returns(dir)
  local path = dir .. '/edited.loc'
  H.write(path, joined('\r'))
  open(path)
  vim.fn.setline(5, '<name>Scorched Pad</name>')
  vim.cmd('silent write')
  map_lines[5] = '<name>Scorched Pad</name>'
  H.equal(H.read(path), joined('\r'), 'edited CR map written back')
  map_lines[5] = '<name>Landing Pad</name>'

  local new_path = dir .. '/new.loc'
  open(new_path)
  H.equal(vim.bo.filetype, 'kestrane', 'new map filetype')
  vim.fn.setline(1, map_lines)
  vim.cmd('silent write')
  H.equal(H.read(new_path), joined('\r'), 'new map written with CR line ends')
end

-- Column (1-based) of the n-th occurrence of needle on line lnum.
local function column_of(lnum, needle, n)
  local from = 1
  local col
  for _ = 1, n or 1 do
    col = string.find(vim.fn.getline(lnum), needle, from, true)
    assert(col, string.format('"%s" not on line %d', needle, lnum))
    from = col + 1
  end
  return col
end

local function syntax_groups(dir)
  local path = dir .. '/syntax.loc'
  H.write(path, joined('\r'))
  open(path)
  H.equal(vim.v.errmsg, '', 'errors while loading the syntax')
  H.equal(vim.b.current_syntax, 'kestrane', 'syntax loaded')
  local cases = {
    { 1, '?xml', 'kestraneDeclaration' },
    { 2, '<', 'kestraneTagDelim' },
    { 2, 'kestrane-map', 'kestraneElement' },
    { 2, 'title', 'kestraneAttribute' },
    { 2, "'Pellmoor'", 'kestraneValue' },
    { 2, 'to=', 'kestraneAttribute' },
    { 3, 'location', 'kestraneElement' },
    { 3, 'flags', 'kestraneAttribute' },
    { 4, 'zelvor-disable', 'kestraneDirectiveWord' },
    { 4, 'one-way-exit', 'kestraneDirectiveRule' },
    { 4, 'ZV401', 'kestraneDirectiveRule' },
    { 5, 'name', 'kestraneElement' },
    { 5, 'Landing', '' },
    { 5, 'name>', 'kestraneElement', 2 },
    { 5, '</', 'kestraneTagDelim' },
    { 6, 'exits', '' },
    { 7, 'exits', 'kestraneElement' },
    { 7, 'n=', 'kestraneExitKey' },
    { 7, "'2'", 'kestraneValue' },
    { 7, 'in=', 'kestraneExitKey' },
    { 7, 'x=', 'kestraneAttribute' },
    { 7, '/>', 'kestraneTagDelim' },
    { 8, 'enter', 'kestraneEventKey' },
    { 8, 'no-exit', 'kestraneEventKey' },
    { 9, 'a second', 'kestraneComment' },
    { 9, 'TODO', 'kestraneTodo' },
    { 10, 'location', 'kestraneElement' },
  }
  for _, c in ipairs(cases) do
    local lnum, needle, group, occurrence = c[1], c[2], c[3], c[4]
    local col = column_of(lnum, needle, occurrence)
    local name = vim.fn.synIDattr(vim.fn.synID(lnum, col, 1), 'name')
    H.equal(name, group, string.format('group of "%s" on line %d', needle, lnum))
  end
end

local function ftplugin_settings(dir)
  open(dir .. '/syntax.loc')
  H.equal(vim.bo.commentstring, '<!-- %s -->', 'commentstring')
  H.check(vim.b.undo_ftplugin ~= nil, 'ftplugin sets b:undo_ftplugin')
end

-- :make in a map: the quick-fix list holds what zelvor-check --format=gcc
-- reports, and its first entry jumps to the line of the CR-ended map it names.
local function quick_fix_from_make(dir)
  local world = dir .. '/world'
  vim.fn.mkdir(world, 'p')
  H.write(world .. '/mire.loc', table.concat({
    '<?xml ?>',
    "<kestrane-map title='Mire' from='1' to='Tarn.Tarn Space.1'>",
    "<location num='1'>",
    '<name>Jetty</name>',
    "<exits n='2' e='9'/>",
    '</location>',
    "<location num='2'>",
    '<name>Path</name>',
    '</location>',
    '</kestrane-map>',
  }, '\r') .. '\r')
  H.write(world .. '/space.loc', table.concat({ '<?xml ?>', "<kestrane-map title='Tarn Space'>",
    "<location num='1'>", '<name>Orbit</name>', '</location>', '</kestrane-map>' }, '\r') .. '\r')
  vim.env.PATH = vim.fn.fnamemodify(vim.env.ZELVOR_CHECK, ':h') .. ':' .. vim.env.PATH

  local expected = {}
  for _, line in ipairs(vim.fn.systemlist({ vim.env.ZELVOR_CHECK, '--format=gcc', world })) do
    local file, lnum, kind = line:match('^(.-):(%d+):%d+: (%a+): ')
    if file then
      table.insert(expected, { vim.fn.fnamemodify(file, ':t'), tonumber(lnum), kind:sub(1, 1) })
    end
  end
  H.check(#expected >= 2, 'zelvor-check found the faults: ' .. vim.inspect(expected))

  open(world .. '/mire.loc')
  -- FORCE_COLOR in the environment (common in CI) must not colour :make's lines.
  vim.env.FORCE_COLOR = '1'
  vim.cmd('silent make!')
  vim.env.FORCE_COLOR = nil
  local got = {}
  for _, entry in ipairs(vim.fn.getqflist()) do
    table.insert(got, { vim.fn.fnamemodify(vim.fn.bufname(entry.bufnr), ':t'), entry.lnum, entry.type })
  end
  H.equal(got, expected, 'quick-fix entries (file, line, type)')
  vim.cmd('silent cfirst')
  H.equal({ vim.fn.expand('%:t'), vim.fn.line('.'), vim.fn.col('.'), vim.fn.getline('.') },
    { 'mire.loc', 5, 14, "<exits n='2' e='9'/>" }, 'first quick-fix jump: the dangling exit')
end

H.run(function()
  vim.cmd('filetype plugin on')
  vim.cmd('syntax on')
  local dir = H.folder('maps')
  reading_and_filetype(dir)
  writing_keeps_carriage_returns(dir)
  syntax_groups(dir)
  ftplugin_settings(dir)
  quick_fix_from_make(dir)
end)
