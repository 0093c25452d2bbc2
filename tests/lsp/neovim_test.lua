-- The language server in a real editor: Neovim's built-in client, started
-- headless. Opens a carriage-return map of a small world and checks that what
-- the editor shows is what `zelvor-check --format=gcc` reports, then follows
-- a definition, reads a hover, applies a code action and edits the buffer.
-- Run by CTest: nvim --headless --clean -c "luafile neovim_test.lua", with
-- ZELVOR_LSP and ZELVOR_CHECK naming the two programs.

local lsp_binary = assert(os.getenv('ZELVOR_LSP'), 'ZELVOR_LSP not set')
local check_binary = assert(os.getenv('ZELVOR_CHECK'), 'ZELVOR_CHECK not set')
local patience = 30000 -- ms; generous for a loaded machine

local function fail(message)
  io.stderr:write('FAIL: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function write_map(path, lines)
  local file = assert(io.open(path, 'wb'))
  file:write(table.concat(lines, '\r') .. '\r')
  file:close()
end

local world = vim.fn.tempname()
vim.fn.mkdir(world, 'p')
write_map(world .. '/space.loc', {
  '<?xml ?>', "<kestrane-map title='Sol Space'>", "<location num='42'>",
  '<name>High Orbit</name>', '<desc>Stars on every side.</desc>', '</location>',
  '</kestrane-map>',
})
write_map(world .. '/pellmoor.loc', {
  '<?xml ?>',                                                         -- 1
  "<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>",  -- 2
  "<location num='1'>",                                               -- 3
  '<name>Landing Pad</name>',                                         -- 4
  '<desc>A square of scorched stone.</desc>',                         -- 5
  "<exits n='2' e='9'/>",                                             -- 6
  '</location>',                                                      -- 7
  "<location num='2'>",                                               -- 8
  '<name>North Gate</name>',                                          -- 9
  '<desc>The gate stands open.</desc>',                               -- 10
  "<exits s='1' n='3'/>",                                             -- 11
  '</location>',                                                      -- 12
  "<location num='3'>",                                               -- 13
  '<name>Watch Tower</name>',                                         -- 14
  '<desc>Wind howls.</desc>',                                         -- 15
  '</location>',                                                      -- 16
  '</kestrane-map>',                                                  -- 17
})
write_map(world .. '/mire.loc', {
  '<?xml ?>', "<kestrane-map title='Mi' from='5' to='Sol.Sol Space.7'>", '</name>',
  "<location num='1'>", '<name>Jetty</name>', "<exits n='1'/>", '</location>',
  '</kestrane-map>',
})

-- What zelvor-check reports, as "name:line: severity: message" lines.
local function checker_lines()
  local out = {}
  for _, line in ipairs(vim.fn.systemlist({ check_binary, '--format=gcc', world })) do
    local path, number, severity, message =
        line:match('^(.-):(%d+):[%d:]-%s*(%a+): (.*)$')
    if path then
      message = message:gsub(' %[ZV%d+%]$', '')
      table.insert(out, string.format('%s:%s: %s: %s', vim.fn.fnamemodify(path, ':t'),
                                      number, severity, message))
    end
  end
  table.sort(out)
  return out
end

-- What the editor shows, the same way.
local function editor_lines()
  local out = {}
  for _, d in ipairs(vim.diagnostic.get()) do
    local severity = d.severity == vim.diagnostic.severity.ERROR and 'error' or 'warning'
    table.insert(out, string.format('%s:%d: %s: %s',
                                    vim.fn.fnamemodify(vim.api.nvim_buf_get_name(d.bufnr), ':t'),
                                    d.lnum + 1, severity, d.message))
  end
  table.sort(out)
  return out
end

local function same(a, b)
  return table.concat(a, '\n') == table.concat(b, '\n')
end

local function expect_editor_shows_checker(when)
  local expected = checker_lines()
  if #expected == 0 then fail('zelvor-check reported nothing ' .. when) end
  if not vim.wait(patience, function() return same(editor_lines(), expected) end, 50) then
    fail(when .. ': the editor shows\n  ' .. table.concat(editor_lines(), '\n  ') ..
         '\nzelvor-check reports\n  ' .. table.concat(expected, '\n  '))
  end
end

local function request(method, params)
  local responses = vim.lsp.buf_request_sync(0, method, params, patience)
  for _, response in pairs(responses or {}) do
    if response.error then fail(method .. ': ' .. vim.inspect(response.error)) end
    return response.result
  end
  fail(method .. ': no answer')
end

local function at(row, col) -- 1-based row, 0-based byte column
  vim.api.nvim_win_set_cursor(0, { row, col })
  return vim.lsp.util.make_position_params()
end

local function has_code(code)
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if d.code == code then return true end
  end
  return false
end

local ok, err = pcall(function()
  -- Without 'mac' in fileformats a carriage-return map shows as one line.
  vim.opt.fileformats = { 'unix', 'dos', 'mac' }
  vim.cmd('edit ' .. vim.fn.fnameescape(world .. '/pellmoor.loc'))
  vim.bo.filetype = 'kestrane'
  if vim.bo.fileformat ~= 'mac' or vim.api.nvim_buf_line_count(0) ~= 17 then
    fail('the map is not read line by line: ' .. vim.bo.fileformat)
  end
  local client = vim.lsp.start_client({ name = 'zelvor', cmd = { lsp_binary }, root_dir = world })
  if not client then fail('the client did not start') end
  vim.lsp.buf_attach_client(0, client)

  -- Every file of the world, open or not.
  expect_editor_shows_checker('after opening')

  -- Definition of the exit n='3' of location 2 (line 11): location 3's start line.
  local definition = request('textDocument/definition', at(11, 16))
  if definition[1] then definition = definition[1] end
  if vim.uri_to_fname(definition.uri) ~= vim.api.nvim_buf_get_name(0)
      or definition.range.start.line ~= 12 then
    fail('definition: ' .. vim.inspect(definition))
  end
  -- Across files: the orbit location lands in space.loc.
  definition = request('textDocument/definition', at(2, 59))
  if definition[1] then definition = definition[1] end
  if vim.fn.fnamemodify(vim.uri_to_fname(definition.uri), ':t') ~= 'space.loc' then
    fail('orbit definition: ' .. vim.inspect(definition))
  end

  local hover = request('textDocument/hover', at(6, 10))
  if not hover.contents.value:find('North Gate', 1, true) then
    fail('hover: ' .. vim.inspect(hover))
  end

  -- The one-way exit 2 -> 3: add the way back.
  if not has_code('ZV501') then fail('no one-way warning') end
  local warning
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if d.code == 'ZV501' then warning = d end
  end
  local actions = request('textDocument/codeAction', {
    textDocument = vim.lsp.util.make_text_document_params(),
    range = { start = { line = warning.lnum, character = warning.col },
              ['end'] = { line = warning.end_lnum, character = warning.end_col } },
    context = { diagnostics = { warning.user_data.lsp } },
  })
  local way_back
  for _, action in ipairs(actions) do
    if action.title:find('^Add the way back') then way_back = action end
  end
  if not way_back then fail('no "Add the way back": ' .. vim.inspect(actions)) end
  vim.lsp.util.apply_workspace_edit(way_back.edit, 'utf-16')
  if vim.api.nvim_buf_line_count(0) ~= 18 then fail('the edit did not add a line') end
  if not vim.wait(patience, function() return not has_code('ZV501') end, 50) then
    fail('the one-way warning stayed after the fix')
  end

  -- An edit by hand: location 3's new exit leads nowhere.
  vim.api.nvim_buf_set_lines(0, 15, 16, false, { "<exits s='2' w='77'/>" })
  if not vim.wait(patience, function() return has_code('ZV401') and #vim.tbl_filter(
        function(d) return d.code == 'ZV401' and d.lnum == 15 end, vim.diagnostic.get(0)) == 1 end, 50) then
    fail('no diagnostic for the new dangling exit: ' .. vim.inspect(editor_lines()))
  end
  -- Saved, the map stays carriage-return ended and the checker agrees.
  vim.cmd('write')
  local saved = assert(io.open(world .. '/pellmoor.loc', 'rb')):read('*a')
  if saved:find('\n', 1, true) then fail('the saved map has line feeds') end
  expect_editor_shows_checker('after editing')
end)

if not ok then fail(tostring(err)) end
vim.fn.delete(world, 'rf')
io.stdout:write('neovim test passed\n')
vim.cmd('qa!')
