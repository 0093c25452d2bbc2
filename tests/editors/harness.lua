-- What the headless Neovim tests share: temporary files, checks that collect
-- failures, and a runner that always ends Neovim (exit 0 when every check
-- held, 1 otherwise), so that a failing script never leaves it waiting.
local H = {}

local failures = {}

function H.check(ok, what)
  if not ok then
    table.insert(failures, what)
  end
  return ok
end

function H.equal(actual, expected, what)
  return H.check(vim.deep_equal(actual, expected),
    string.format('%s: got %s, expected %s', what, vim.inspect(actual), vim.inspect(expected)))
end

-- A fresh folder under Neovim's temporary folder.
function H.folder(name)
  local path = vim.fn.tempname() .. '-' .. name
  vim.fn.mkdir(path, 'p')
  return path
end

function H.write(path, bytes)
  local f = assert(io.open(path, 'wb'))
  f:write(bytes)
  f:close()
end

function H.read(path)
  local f = assert(io.open(path, 'rb'))
  local bytes = f:read('*a')
  f:close()
  return bytes
end

-- Runs fn, then quits Neovim with the verdict.
function H.run(fn)
  local ok, err = pcall(fn)
  if not ok then
    table.insert(failures, 'script error: ' .. tostring(err))
  end
  for _, f in ipairs(failures) do
    io.stderr:write('FAIL ' .. f .. '\n')
  end
  io.stdout:write(#failures == 0 and 'all checks passed\n' or '')
  vim.cmd(#failures == 0 and 'qall!' or 'cquit! 1')
end

return H
