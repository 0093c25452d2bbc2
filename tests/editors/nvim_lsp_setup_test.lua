-- require('zelvor').setup() in headless Neovim, with a stand-in server that
-- reports how it was started: one server per map folder, rooted there, given
-- the map's text with its carriage returns, and none for other files.
local H = dofile(vim.env.ZELVOR_EDITOR_TESTS .. '/harness.lua')

local map = table.concat({
  '<?xml ?>',
  "<kestrane-map title='Pellmoor' from='1' to='Tarn.Tarn Space.10'>",
  "<location num='1'>",
  '<name>Landing Pad</name>',
  '</location>',
  '</kestrane-map>',
}, '\r') .. '\r'

-- What the stand-in server said about the buffer, or nil when it said nothing
-- in time (a loaded machine may take a while to start Python).
local function server_report(bufnr)
  local got = vim.wait(60000, function()
    return #vim.diagnostic.get(bufnr) > 0
  end, 50)
  if not got then
    return nil
  end
  local diagnostic = vim.diagnostic.get(bufnr)[1]
  H.equal(diagnostic.source, 'zelvor', 'diagnostic source')
  return vim.json.decode(diagnostic.message)
end

local function open(path)
  vim.cmd('edit ' .. vim.fn.fnameescape(path))
  return vim.api.nvim_get_current_buf()
end

local function clients_of(bufnr)
  return vim.tbl_count(vim.lsp.buf_get_clients(bufnr))
end

H.run(function()
  vim.cmd('filetype plugin on')
  local north = vim.fn.resolve(H.folder('north'))
  local south = vim.fn.resolve(H.folder('south'))
  for _, path in ipairs({ north .. '/a.loc', north .. '/b.loc', south .. '/c.loc' }) do
    H.write(path, map)
  end
  H.write(north .. '/notes.txt', 'not a map\n')

  require('zelvor').setup({ cmd = { 'python3', vim.env.ZELVOR_FAKE_SERVER, '--stdio' } })

  local a = server_report(open(north .. '/a.loc'))
  if not H.check(a ~= nil, 'no report for a.loc') then
    return
  end
  H.equal(a.root, vim.uri_from_fname(north), 'a.loc root')
  H.equal(a.args, { '--stdio' }, 'server arguments')
  H.equal({ a.crs, a.lfs }, { 6, 0 }, 'carriage returns and line feeds the server got')

  local b = server_report(open(north .. '/b.loc'))
  H.check(b ~= nil and b.pid == a.pid, 'b.loc shares the server of its folder')

  local c = server_report(open(south .. '/c.loc'))
  H.check(c ~= nil and c.pid ~= a.pid, 'c.loc gets a server of its own')
  H.equal(c and c.root, vim.uri_from_fname(south), 'c.loc root')
  H.equal(#vim.lsp.get_active_clients(), 2, 'servers running')

  local notes = open(north .. '/notes.txt')
  H.equal(clients_of(notes), 0, 'servers attached to notes.txt')
end)
