;;; emacs_eglot_test.el --- the language server in Emacs with eglot  -*- lexical-binding: t -*-

;; Emacs keeps a carriage-return map's lines as line feeds in its buffer
;; (end-of-line `mac') and eglot sends that text. Set up as the README says,
;; the editor must still show what `zelvor-check --format=gcc' reports, at
;; the same lines, follow a definition, and after an edit and a save agree
;; with the checker on the saved file.
;; Run by CTest: emacs --batch -l emacs_eglot_test.el, with ZELVOR_LSP and
;; ZELVOR_CHECK naming the two programs.

(require 'cl-lib)
(require 'sgml-mode)
(require 'eglot)

(defvar zelvor-lsp (or (getenv "ZELVOR_LSP") (error "ZELVOR_LSP not set")))
(defvar zelvor-check (or (getenv "ZELVOR_CHECK") (error "ZELVOR_CHECK not set")))
(defvar zelvor-patience 60 "Seconds; generous for a loaded machine.")
(defvar zelvor-published (make-hash-table :test #'equal) "Diagnostics by URI, as received.")

(defun zelvor-fail (format &rest args)
  (princ (concat "FAIL: " (apply #'format format args) "\n") #'external-debugging-output)
  (kill-emacs 1))

(defun zelvor-write-map (path lines)
  (let ((coding-system-for-write 'no-conversion))
    (write-region (mapconcat (lambda (line) (concat line "\r")) lines "") nil path nil 'quiet)))

(defun zelvor-wait (predicate)
  "Waits until PREDICATE holds; nil when it never did."
  (let ((deadline (+ (float-time) zelvor-patience)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

;; What eglot receives, kept for the comparison with every map of the world.
(cl-defmethod eglot-handle-notification :after
  (_server (_method (eql textDocument/publishDiagnostics)) &key uri diagnostics
           &allow-other-keys)
  (puthash uri diagnostics zelvor-published))

(defvar zelvor-world (make-temp-file "zelvor-emacs" t))
(zelvor-write-map (expand-file-name "space.loc" zelvor-world)
                  '("<?xml ?>" "<kestrane-map title='Sol Space'>" "<location num='42'>"
                    "<name>High Orbit</name>" "<desc>Stars on every side.</desc>" "</location>"
                    "</kestrane-map>"))
(zelvor-write-map (expand-file-name "pellmoor.loc" zelvor-world)
                  '("<?xml ?>"                                                         ; 1
                    "<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>"  ; 2
                    "<location num='1'>" "<name>Landing Pad</name>"                   ; 3-4
                    "<desc>A square of scorched stone.</desc>" "<exits n='2' e='9'/>" ; 5-6
                    "</location>" "<location num='2'>" "<name>North Gate</name>"      ; 7-9
                    "<desc>The gate stands open.</desc>" "<exits s='1' n='3'/>"       ; 10-11
                    "</location>" "<location num='3'>" "<name>Watch Tower</name>"     ; 12-14
                    "<desc>Wind howls.</desc>" "</location>" "</kestrane-map>"))      ; 15-17
(zelvor-write-map (expand-file-name "mire.loc" zelvor-world)
                  '("<?xml ?>" "<kestrane-map title='Mi' from='5' to='Sol.Sol Space.7'>"
                    "</name>" "<location num='1'>" "<name>Jetty</name>" "<exits n='1'/>"
                    "</location>" "</kestrane-map>"))

(defun zelvor-checker-lines ()
  "What zelvor-check reports, as sorted \"name:line: severity: message\" lines."
  (let (out)
    (dolist (line (process-lines-ignore-status zelvor-check "--format=gcc" zelvor-world))
      (when (string-match "\\`\\(.*?\\):\\([0-9]+\\):[0-9:]*[ ]*\\(error\\|warning\\): \\(.*?\\)\\( \\[ZV[0-9]+\\]\\)?\\'" line)
        (push (format "%s:%s: %s: %s" (file-name-nondirectory (match-string 1 line))
                      (match-string 2 line) (match-string 3 line) (match-string 4 line))
              out)))
    (sort out #'string<)))

(defun zelvor-editor-lines ()
  "What the editor shows, the same way. In a visited map the line is where
eglot puts the range in the buffer; in the others the line it was given."
  (let (out)
    (maphash
     (lambda (uri diagnostics)
       (let* ((path (eglot--uri-to-path uri))
              (buffer (find-buffer-visiting path)))
         (when (string-prefix-p (file-truename zelvor-world) (file-truename path))
           (seq-doseq (d diagnostics)
             (let* ((range (plist-get d :range))
                    (line (if buffer
                              (with-current-buffer buffer
                                (line-number-at-pos (car (eglot--range-region range))))
                            (1+ (plist-get (plist-get range :start) :line)))))
               (push (format "%s:%d: %s: %s" (file-name-nondirectory path) line
                             (if (eql (plist-get d :severity) 1) "error" "warning")
                             (plist-get d :message))
                     out))))))
     zelvor-published)
    (sort out #'string<)))

(defun zelvor-expect-editor-shows-checker (when)
  (let ((expected (zelvor-checker-lines)))
    (unless expected (zelvor-fail "zelvor-check reported nothing %s" when))
    (unless (zelvor-wait (lambda () (equal (zelvor-editor-lines) expected)))
      (zelvor-fail "%s: the editor shows\n  %s\nzelvor-check reports\n  %s" when
                   (string-join (zelvor-editor-lines) "\n  ") (string-join expected "\n  ")))))

(defun zelvor-request (method line column)
  "METHOD at 1-based LINE and 0-based COLUMN of the current buffer."
  (goto-char (point-min))
  (forward-line (1- line))
  (forward-char column)
  (jsonrpc-request (eglot--current-server-or-lose) method
                   (eglot--TextDocumentPositionParams)))

;; The set-up of the README.
(define-derived-mode kestrane-mode sgml-mode "Kestrane")
(add-to-list 'auto-mode-alist '("\\.loc\\'" . kestrane-mode))
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs `(kestrane-mode ,zelvor-lsp)))
(add-hook 'kestrane-mode-hook #'eglot-ensure)

(condition-case failure
    (progn
      (find-file (expand-file-name "pellmoor.loc" zelvor-world))
      (unless (eq (coding-system-eol-type buffer-file-coding-system) 2)
        (zelvor-fail "Emacs did not read the map as CR-ended: %s" buffer-file-coding-system))
      (unless (= (count-lines (point-min) (point-max)) 17)
        (zelvor-fail "the map is not read line by line"))
      ;; eglot-ensure connects after the command that visited the file.
      (run-hooks 'post-command-hook)
      (unless (zelvor-wait #'eglot-current-server) (zelvor-fail "eglot did not connect"))

      (zelvor-expect-editor-shows-checker "after opening")

      ;; The exit n='3' of location 2 (line 11) leads to location 3's start line.
      (let* ((found (zelvor-request :textDocument/definition 11 16))
             (location (if (vectorp found) (aref found 0) found)))
        (unless (and location (= (plist-get (plist-get (plist-get location :range) :start) :line) 12))
          (zelvor-fail "definition: %S" found)))
      (let ((hover (zelvor-request :textDocument/hover 6 10)))
        (unless (string-match-p "North Gate" (plist-get (plist-get hover :contents) :value))
          (zelvor-fail "hover: %S" hover)))

      ;; Location 3 gets a way back and an exit that leads nowhere.
      (goto-char (point-min))
      (forward-line 15)
      (insert "<exits s='2' w='77'/>\n")
      ;; eglot sends changes from an idle timer, which a batch Emacs never
      ;; runs: send them as it would.
      (eglot--signal-textDocument/didChange)
      (unless (zelvor-wait
               (lambda () (cl-some (lambda (line) (string-prefix-p "pellmoor.loc:16: " line))
                                   (zelvor-editor-lines))))
        (zelvor-fail "nothing shown for the new exits line: %S" (zelvor-editor-lines)))
      ;; Saved, the map stays carriage-return ended and the checker agrees.
      (save-buffer)
      (let* ((file buffer-file-name)
             (saved (with-temp-buffer
                      (set-buffer-multibyte nil)
                      (insert-file-contents-literally file)
                      (buffer-string))))
        (when (string-match-p "\n" saved) (zelvor-fail "the saved map has line feeds")))
      (zelvor-expect-editor-shows-checker "after editing and saving")
      (eglot-shutdown (eglot-current-server)))
  (error (zelvor-fail "%S" failure)))

(delete-directory zelvor-world t)
(princ "emacs test passed\n")
(kill-emacs 0)
