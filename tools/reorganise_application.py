#!/usr/bin/env python3
"""Sorts application/ into the folders that follow the program's road, on whatever tree it runs in.

Every file of application/ must be named in FOLDERS below (or be one of the program's start files
that stay at the top): a file nobody placed makes the script stop before it changes anything, so
that a class added on another branch is never left behind. A file already in its folder is left
alone, so running the script twice changes nothing. It moves the files with `git mv`, then points
every path that names them ("application/<file>", in any tracked text file: includes, CMake,
scripts, documentation, test data) at their new place, and ends with each folder's file count and
the longest source.

    python3 tools/reorganise_application.py [tree]      (tree: the checkout, by default this one)
"""
import os
import re
import subprocess
import sys

# Lowest first: a folder may include the ones above it in this list, never those below
# (tests/support/check_levels.sh holds the same order). Each folder's README says what it holds.
FOLDERS = {
    'package': [
        'LMDescriptionValues.cpp', 'LMDescriptionValues.h', 'LMExtraResources.cpp', 'LMExtraResources.h',
        'LMHolder.h', 'LMHolderOwner.h', 'LMImageFileCheck.cpp', 'LMImageFileCheck.h', 'LMImageLoad.cpp',
        'LMImageLoad.h', 'LMImageLocator.cpp', 'LMImageLocator.h', 'LMKeptHolder.cpp', 'LMKeptHolder.h',
        'LMNameProvider.h', 'LMPasteboardPhoto.cpp', 'LMPasteboardPhoto.h', 'LMPlaceholderFactory.cpp',
        'LMPlaceholderFactory.h', 'LMTemplateCategories.cpp', 'LMTemplateCategories.h',
    ],
    'canvas': [
        'LMAspectRatioView.cpp', 'LMAspectRatioView.h', 'LMDropView.cpp', 'LMDropView.h', 'LMEnvironment.cpp',
        'LMEnvironment.h', 'LMHelperLayer.cpp', 'LMHelperLayer.h', 'LMLayerHelperView.cpp', 'LMLayerHelperView.h',
        'LMSceneKitRenderer.cpp', 'LMSceneKitRenderer.h', 'LMShadowView.cpp', 'LMShadowView.h',
        'LMTextureRenderer.cpp', 'LMTextureRenderer.h', 'LMUniqueId.cpp', 'LMUniqueId.h',
    ],
    'editing': [
        'LMAspectRatio.cpp', 'LMAspectRatio.h', 'LMHolderGeometry.cpp', 'LMHolderGeometry.h', 'LMHolderMerge.cpp',
        'LMHolderMerge.h', 'LMMenuCommand.cpp', 'LMMenuCommand.h', 'LMModifierKeys.h', 'LMNudgeCommands.h',
        'LMNumberFieldStepper.cpp', 'LMNumberFieldStepper.h', 'LMNumberFormatter.cpp', 'LMNumberFormatter.h',
        'LMSnapping.cpp', 'LMSnapping.h', 'LMTextField.cpp', 'LMTextField.h',
    ],
    'holders': [
        'LMBasicImageholderView.cpp', 'LMBasicImageholderView.h', 'LMBasicImageholderViewCatalogue.cpp',
        'LMBasicImageholderViewCrop.cpp', 'LMBasicImageholderViewDescription.cpp',
        'LMBasicImageholderViewEffects.cpp', 'LMBasicImageholderViewInteraction.cpp', 'LMCanvasDrop.cpp',
        'LMCanvasDrop.h', 'LMCanvasView.cpp', 'LMCanvasView.h', 'LMHolderEditingDelegate.h',
        'LMHolderOverlay.cpp', 'LMHolderOverlay.h', 'LMHolderSettingsPanel.cpp', 'LMHolderSettingsPanel.h',
        'LMPlaceholderView.cpp', 'LMPlaceholderView.h', 'LMPlaceholderViewInteraction.cpp',
        'LMPlacementSettings.cpp', 'LMPlacementSettings.h', 'LMTextholderView.cpp', 'LMTextholderView.h',
    ],
    'windows': [
        'LMDocument.cpp', 'LMDocument.h', 'LMDocumentController.cpp', 'LMDocumentController.h',
        'LMListEntry.cpp', 'LMListEntry.h', 'LMMainMenu.cpp', 'LMMainMenu.h', 'LMMiniToolbar.cpp',
        'LMMiniToolbar.h', 'LMMiniToolbarDelegate.h', 'LMPreferenceController.cpp', 'LMPreferenceController.h',
        'LMQuitKey.cpp', 'LMQuitKey.h', 'LMTemplatePreviewController.cpp', 'LMTemplatePreviewController.h',
        'LMTemplateWindowController.cpp', 'LMTemplateWindowController.h', 'LMThemeController.cpp',
        'LMThemeController.h', 'LMThemeControllerClipboard.cpp', 'LMThemeControllerCommands.cpp',
        'LMThemeControllerHolderList.cpp', 'LMThemeControllerMerging.cpp', 'LMThemeControllerSnapping.cpp',
        'LMWindowController.cpp', 'LMWindowController.h',
    ],
    'export': [
        'LMDesktopServices.cpp', 'LMDesktopServices.h', 'LMExportController.cpp', 'LMExportController.h',
        'LMExportControllerDesktop.cpp', 'LMLinuxDesktopServices.cpp', 'LMLinuxDesktopServices.h',
        'LMPortalRequest.cpp', 'LMPortalRequest.h', 'LMThemeControllerExport.cpp',
    ],
}
# The program's start stays at the top of application/, above every folder.
TOP = ['ApplicationClasses.cpp', 'ApplicationClasses.h', 'ApplicationMain.cpp', 'ApplicationMain.h',
       'CMakeLists.txt', 'LMCommandLine.cpp', 'LMCommandLine.h', 'README.md', 'main.cpp']
FOLDER_LIMIT = 40
SOURCE_LIMIT = 900


def git(tree, *arguments):
    return subprocess.run(['git', '-C', tree, *arguments], check=True, capture_output=True, text=True).stdout


def place_of(name):
    """The folder a file belongs in ('' for the top), or None when the table does not name it."""
    if name in TOP:
        return ''
    if name == 'README.md':
        return None
    for folder, names in FOLDERS.items():
        if name in names:
            return folder
    return None


def planned_moves(tree):
    """(from, to) paths relative to the tree; stops on a file the table does not place."""
    application = os.path.join(tree, 'application')
    moves, unplaced, seen = [], [], {}
    for directory, _, names in os.walk(application):
        folder = os.path.relpath(directory, application)
        folder = '' if folder == '.' else folder
        for name in sorted(names):
            here = os.path.join('application', folder, name)
            if name == 'README.md' and folder in FOLDERS:
                continue
            place = place_of(name)
            if place is None:
                unplaced.append(here)
                continue
            if name in seen:
                unplaced.append(f'{here} (also {seen[name]})')
                continue
            seen[name] = here
            there = os.path.join('application', place, name)
            if here != there:
                moves.append((here, there))
    if unplaced:
        sys.exit('These files of application/ have no place in the table of ' + os.path.relpath(__file__, tree)
                 + '; give each a folder (or the top) and run again. Nothing was changed.\n  '
                 + '\n  '.join(unplaced))
    return moves


def point_paths_at_new_places(tree):
    """Rewrites "application/[folder/]<file>" to the file's place, in every tracked text file."""
    names = [name for names in FOLDERS.values() for name in names] + [n for n in TOP if n.endswith(('.h', '.cpp'))]
    pattern = re.compile(r'\bapplication/(?:[a-z]+/)?(' + '|'.join(map(re.escape, sorted(names, key=len, reverse=True)))
                         + r')(?![\w.])')

    def placed(match):
        place = place_of(match.group(1))
        return 'application/' + (place + '/' if place else '') + match.group(1)

    changed = []
    for path in git(tree, 'ls-files', '-z').split('\0'):
        full = os.path.join(tree, path)
        if not path or not os.path.isfile(full) or os.path.islink(full):
            continue
        try:
            with open(full, encoding='utf-8') as file:
                text = file.read()
        except (UnicodeDecodeError, OSError):
            continue
        rewritten = pattern.sub(placed, text)
        if rewritten != text:
            with open(full, 'w', encoding='utf-8') as file:
                file.write(rewritten)
            changed.append(path)
    return changed


def report(tree):
    application = os.path.join(tree, 'application')
    longest = (0, '')
    print('files per folder (at most %d):' % FOLDER_LIMIT)
    for folder in [''] + list(FOLDERS):
        directory = os.path.join(application, folder)
        names = sorted(n for n in os.listdir(directory) if os.path.isfile(os.path.join(directory, n)))
        over = '  OVER THE LIMIT' if len(names) > FOLDER_LIMIT else ''
        print(f'  application/{folder + "/" if folder else ""}: {len(names)}{over}')
        for name in names:
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(directory, name), encoding='utf-8') as file:
                    lines = sum(1 for _ in file)
                longest = max(longest, (lines, os.path.join('application', folder, name)))
    over = '  OVER THE LIMIT' if longest[0] > SOURCE_LIMIT else ''
    print(f'longest source (at most {SOURCE_LIMIT} lines): {longest[1]}, {longest[0]} lines{over}')


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith('-')):
        sys.exit(__doc__)
    tree = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    if not os.path.isdir(os.path.join(tree, 'application')):
        sys.exit(f'{tree} holds no application/ folder')
    moves = planned_moves(tree)
    for folder in FOLDERS:
        os.makedirs(os.path.join(tree, 'application', folder), exist_ok=True)
    for here, there in moves:
        git(tree, 'mv', here, there)
    changed = point_paths_at_new_places(tree)
    print(f'moved {len(moves)} files; rewrote their paths in {len(changed)} files')
    report(tree)


if __name__ == '__main__':
    main()
