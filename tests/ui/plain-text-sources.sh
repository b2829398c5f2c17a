#!/usr/bin/env bash
# Fails when the windows' sources ask the toolkit for markup anywhere. Every
# label shows plain text (KeepLabelsPlain), so a text from a file, a file
# name or the player can be shown through any label or tooltip; what would
# read it as markup again is what this looks for: a rich or automatic text
# format, a widget or document that reads markup, the box parts that are no
# labels of their own, and a message box not dressed by SetUpMessageBox.
#   plain-text-sources.sh SOURCE_ROOT
set -euo pipefail
root=$1
patterns=(
    'Qt::(RichText|AutoText|MarkdownText)'
    '(setHtml|insertHtml|setMarkdown|toHtmlEscaped|convertFromPlainText)\('
    '\bQ(TextEdit|TextBrowser|TextDocument|GraphicsTextItem|WhatsThis|ErrorMessage)\b'
    '(setWhatsThis|setOpenExternalLinks|setDetailedText)\('
)
# The toolkit's own ready-made boxes: a box of the program is dressed by
# SetUpMessageBox, in the file that makes it.
patterns+=('QMessageBox::(information|warning|critical|question|about|aboutQt)\(')
found=0
for pattern in "${patterns[@]}"; do
    if grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$root/ui"; then
        found=1
    fi
done
while IFS= read -r file; do
    if ! grep -q 'SetUpMessageBox' "$file"; then
        grep -nE '\bQMessageBox\s+[a-z]\w*\s*[({;]|new QMessageBox\b' "$file" | sed "s|^|$file:|"
        found=1
    fi
done < <(grep -rlE --include='*.cpp' '\bQMessageBox\s+[a-z]\w*\s*[({;]|new QMessageBox\b' "$root/ui")
if [ "$found" -ne 0 ]; then
    echo "The lines above would show a text as markup, or a box undressed; show it as plain text" \
        "(SetUpMessageBox for a box)." >&2
    exit 1
fi
echo "No window asks for markup."
