-- Starts the Zelvor language server, zelvor-lsp, for Kestrane maps in
-- Neovim's built-in client (Neovim 0.7 and later).
--
--   require('zelvor').setup()
--   require('zelvor').setup({ cmd = { '/opt/zelvor/bin/zelvor-lsp' }, on_attach = my_on_attach })
--
-- The server checks the folder of an opened map as one world, so the client's
-- root is the map's folder: every map of a folder shares one server, and maps of
-- another folder get their own.
local M = {}

local defaults = {
  name = 'zelvor',
  cmd = { 'zelvor-lsp' },
  filetypes = { 'kestrane' },
}

-- The folder of the buffer's file, or nil for a buffer without a file.
function M.root_dir(bufnr)
  local name = vim.api.nvim_buf_get_name(bufnr)
  if name == '' then
    return nil
  end
  return vim.fn.fnamemodify(name, ':p:h')
end

local function client_config(opts, root)
  return {
    name = opts.name,
    cmd = opts.cmd,
    root_dir = root,
    workspace_folders = { { uri = vim.uri_from_fname(root), name = root } },
    capabilities = opts.capabilities,
    on_attach = opts.on_attach,
    settings = opts.settings,
    init_options = opts.init_options,
  }
end

-- Neovim 0.7 has no vim.lsp.start: keep one client per root ourselves.
local function start_on_07(opts, bufnr, root, started)
  local id = started[root]
  local client = id and vim.lsp.get_client_by_id(id)
  if not client or client.is_stopped() then
    id = vim.lsp.start_client(client_config(opts, root))
    if not id then
      return nil
    end
    started[root] = id
  end
  vim.lsp.buf_attach_client(bufnr, id)
  return id
end

-- Attaches the buffer to the server of its folder, starting it if needed.
-- Returns the client id, or nil when the buffer has no file or the server
-- cannot start.
local function start(opts, bufnr, started)
  local root = M.root_dir(bufnr)
  if not root then
    return nil
  end
  if vim.lsp.start then
    return vim.lsp.start(client_config(opts, root), { bufnr = bufnr })
  end
  return start_on_07(opts, bufnr, root, started)
end

-- Options: cmd, filetypes, name, capabilities, on_attach, settings,
-- init_options (each defaults as above or to nothing).
function M.setup(user_opts)
  local opts = vim.tbl_extend('force', defaults, user_opts or {})
  local started = {}
  local group = vim.api.nvim_create_augroup('zelvor_lsp', { clear = true })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = opts.filetypes,
    callback = function(args)
      start(opts, args.buf, started)
    end,
  })
  -- Maps opened before setup() ran.
  for _, bufnr in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(bufnr)
        and vim.tbl_contains(opts.filetypes, vim.api.nvim_buf_get_option(bufnr, 'filetype')) then
      start(opts, bufnr, started)
    end
  end
end

return M
