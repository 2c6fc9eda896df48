#!/usr/bin/env python3
"""Writes the shipped templates: the five blank templates at the top of resources/, the designed
templates in resources/Templates, and their titles and descriptions in
resources/en.lproj/Themes.strings. Run from anywhere; then run the TemplatePreviews tool so that
every package gets its preview (see resources/README.md).

The designed templates name only application images (backgrounds, objects, masks, frames,
textures) and fonts that the set-up installs, so a package holds nothing but its description
and its preview."""

import os
import plistlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources')

# Holder categories ("image.type").
FREE, BACKGROUND, OBJECT, GROUP, INDIVIDUAL, EMOTIONAL, ACTION, DETAIL, OVERVIEW = range(9)
# Text alignments ("text.align").
LEFT, CENTRE, RIGHT, JUSTIFIED, NATURAL = range(5)

EMPTY_IMAGE = 'NoImage.jpg'


def effect(name, **inputs):
    settings = {'name': name, 'isEnabled': True}
    settings.update(inputs)
    return settings


def colour(r, g, b, a=1.0):
    return '%g %g %g %g' % (r, g, b, a)


def gradient(*stops):
    """Stops of (location, r, g, b, a), written as the effect settings store them."""
    return ' '.join('%.6f' % value for stop in stops for value in stop)


def canvas(ratio, background=None, depth=None, effects=()):
    setting = {'aspectRatio': ratio}
    if background:
        setting.update({'image.name': background, 'image.type': BACKGROUND, 'isProtected': True})
    if depth:
        setting['depthFactor'] = depth
    if effects:
        setting['effects'] = list(effects)
    return setting


def image(x, y, width, height, kind=FREE, name=EMPTY_IMAGE, turn=(0, 0, 0), depth=0.0, protected=False,
          effects=(), title=None, overlay=None):
    holder = {
        'image.name': name, 'image.type': kind, 'isProtected': protected,
        'location.x': x, 'location.y': y, 'location.z': depth,
        'size.width': width, 'size.height': height,
        'rotation.x': turn[0], 'rotation.y': turn[1], 'rotation.z': turn[2] % 360,
        'effects': list(effects),
    }
    if title:
        holder['displayName'] = title
    if overlay:
        name, blend, intensity = overlay
        holder.update({'overlay.name': name, 'overlay.blend': blend, 'overlay.intensity': intensity})
    return holder


def thing(name, x, y, width, height, turn=0, shadow=True):
    """An object holder: a catalogue object with the object holder's shadow."""
    return image(x, y, width, height, kind=OBJECT, name=name, turn=(0, 0, turn), protected=True,
                 effects=[effect('VXSimpleShadow')] if shadow else [])


def text(words, x, y, width, height, font='Helvetica', align=LEFT, ink=colour(0, 0, 0), turn=0, protected=False,
         effects=()):
    holder = image(x, y, width, height, turn=(0, 0, turn), protected=protected, effects=effects)
    del holder['image.name']
    holder.update({'text': words, 'text.font': font, 'text.align': align, 'text.color': ink,
                   'text.autoadjust': False})
    return holder


BLANKS = [
    ('Blank - iPhone', 0.5625, 'An empty portrait canvas in the shape of a phone screen.'),
    ('Blank - iPad', 0.75, 'An empty portrait canvas in the shape of a tablet screen.'),
    ('Blank - Classical', 1.5, 'An empty canvas in the classic 3:2 shape of a photo print.'),
    ('Blank - Desktop', 1.6, 'An empty canvas in the 16:10 shape of a desktop screen.'),
    ('Blank - Widescreen', 16 / 9, 'An empty canvas in the 16:9 shape of a wide screen.'),
]

FRAMES = 'Frames/QVX-F#002#Passepartout#80-80-400-280.png'
PIN = 'Objects/QVX-O#001#Push Pin.png'
TAPE = 'Objects/QVX-O#002#Tape Strip.png'
CLIP = 'Objects/QVX-O#003#Paper Clip.png'
STAR = 'Objects/QVX-O#004#Gold Star.png'
BADGE = 'Objects/QVX-O#005#Badge.png'
LOGO = 'Objects/QVX-O#141#Tech - Logo Watermark.png'

DESIGNED = [
    {
        'name': 'Postcard',
        'title': 'Postcard',
        'description': 'A photo in a passe-partout on cream paper, with a greeting in a flowing hand.',
        'CanvasSetting': canvas(1.5, 'Backgrounds/QVX-B#006#Cream Paper.jpg'),
        'Placeholders': [
            image(0.31, 0.52, 0.44, 0.6, EMOTIONAL, turn=(0, 0, -4), title='Holiday Photo',
                  effects=[effect('VXPictureFrame', inputFrameName='QVX-F#002#Passepartout'),
                           effect('VXWatermark', opacity=0.6)]),
            text('Greetings from the Sea', 0.79, 0.62, 0.32, 0.14, font='Z003', align=CENTRE,
                 ink=colour(0.15, 0.22, 0.45)),
            text('Wish you were here', 0.79, 0.44, 0.3, 0.07, align=LEFT, ink=colour(0.25, 0.25, 0.25)),
            thing(PIN, 0.31, 0.84, 0.05, 0.08),
        ],
        'ThemeProtected': True,
        'DefaultImageholder': 0,
        'DefaultTextholder': 2,
    },
    {
        'name': 'Pin Board',
        'title': 'Pin Board',
        'description': 'Three photos pinned and taped to a cork board, with a title in the corner.',
        'CanvasSetting': canvas(1.6, 'Backgrounds/QVX-B#003#Cork Board.jpg'),
        'Placeholders': [
            image(0.22, 0.55, 0.3, 0.42, GROUP, turn=(0, 0, 6), title='Group Photo',
                  effects=[effect('Sharpen'), effect('VXPictureShadow', inputShadowName='QVX-S#001#Soft')]),
            image(0.52, 0.45, 0.28, 0.4, INDIVIDUAL, turn=(0, 0, -3), title='Portrait',
                  effects=[effect('Exposure', inputEV=0.3), effect('VXPictureShadow', inputShadowName='QVX-S#002#Contact')]),
            image(0.8, 0.58, 0.26, 0.38, ACTION, turn=(0, 0, 9), title='Action Shot',
                  effects=[effect('VXSimpleShadow')]),
            thing(PIN, 0.22, 0.8, 0.04, 0.07),
            thing(PIN, 0.8, 0.82, 0.04, 0.07),
            thing(TAPE, 0.52, 0.67, 0.14, 0.07, turn=-4, shadow=False),
            text('Our Summer', 0.78, 0.14, 0.34, 0.14, font='URW Gothic', align=RIGHT, ink=colour(1, 1, 1)),
        ],
        'ThemeProtected': True,
        'DefaultImageholder': 1,
    },
    {
        'name': 'Night Gallery',
        'title': 'Night Gallery',
        'description': 'Three photos standing in depth under a night sky, mirrored on a dark floor.',
        'CanvasSetting': canvas(16 / 9, 'Backgrounds/QVX-B#002#Night Sky.jpg', depth=2.2),
        'Placeholders': [
            image(0.2, 0.55, 0.24, 0.36, DETAIL, turn=(0, 35, 0), depth=-0.3, title='Left Wing',
                  effects=[effect('VXDimmedBW', inputBrightness=0.1), effect('VXReflection')]),
            image(0.5, 0.55, 0.3, 0.45, OVERVIEW, depth=0.1, title='Centre Piece',
                  effects=[effect('VXReflection')]),
            image(0.8, 0.55, 0.24, 0.36, DETAIL, turn=(0, -35, 0), depth=-0.3, title='Right Wing',
                  effects=[effect('VXGaussianBlur', inputRadius=0.004), effect('VXReflection')]),
            text('An evening of light and shadow, in three rooms.', 0.5, 0.12, 0.6, 0.08,
                 font='DejaVu Serif', align=JUSTIFIED, ink=colour(0.9, 0.9, 0.95)),
        ],
        'ThemeProtected': False,
    },
    {
        'name': 'Phone Story',
        'title': 'Phone Story',
        'description': 'A portrait for the phone screen: an oval photo in gradient tones under a morning sky.',
        'CanvasSetting': canvas(0.5625, 'Backgrounds/QVX-B#007#Morning Sky.jpg'),
        'Placeholders': [
            image(0.5, 0.6, 0.8, 0.45, EMOTIONAL, title='Story Photo',
                  effects=[effect('VXMaskImage', inputMaskName='QVX-M#001#Oval'),
                           effect('VXGradientMap', inputGradient=gradient((0, 0.1, 0.1, 0.3, 1), (1, 1, 0.9, 0.7, 1)),
                                  inputColor=colour(0.5, 0.5, 0.5))]),
            text('Today', 0.5, 0.2, 0.6, 0.08, font='P052', align=NATURAL, ink=colour(0.1, 0.2, 0.35)),
            thing(STAR, 0.82, 0.86, 0.18, 0.1, turn=12),
        ],
        'ThemeProtected': True,
        'DefaultTextholder': text('Text', 0.5, 0.5, 0.6, 0.08, font='P052', align=NATURAL),
    },
    {
        'name': 'Tablet Album',
        'title': 'Tablet Album',
        'description': 'Four photos in frames of wood, metal and paper on dark slate, for the tablet.',
        'CanvasSetting': canvas(0.75, 'Backgrounds/QVX-B#004#Slate.jpg'),
        'Placeholders': [
            image(0.27, 0.72, 0.4, 0.26, GROUP, title='Top Left',
                  effects=[effect('VXColorMultiply', inputColor=colour(1.0, 0.92, 0.8)),
                           effect('VXTexturedFrame', inputFrameName='FRM-F#010#Wood-Light', inputWidth=0.05)]),
            image(0.73, 0.72, 0.4, 0.26, INDIVIDUAL, title='Top Right',
                  effects=[effect('VXTexturedFrame', inputFrameName='FRM-F#020#Metal-Gold', inputWidth=0.04)]),
            image(0.27, 0.36, 0.4, 0.26, DETAIL, title='Bottom Left',
                  effects=[effect('VXShapedBorder', inputTextureName='QVX-T#011#Wood-Dark', inputWidth=0.04)]),
            image(0.73, 0.36, 0.4, 0.26, OVERVIEW, title='Bottom Right',
                  effects=[effect('VXRotateColor', inputAngle=0.5),
                           effect('Texturize', inputTextureName='QVX-T#002#Paper-Recycled')]),
            text('Album', 0.5, 0.1, 0.5, 0.07, font='C059', align=CENTRE, ink=colour(0.95, 0.93, 0.88),
                 protected=True),
        ],
        'ThemeProtected': True,
        'DefaultImageholder': 3,
        'DefaultTextholder': 4,
    },
    {
        'name': 'Wood Table',
        'title': 'Wood Table',
        'description': 'Loose prints in many colour moods on a wooden table, clipped and starred.',
        'CanvasSetting': canvas(1.5, 'Backgrounds/QVX-B#005#Wood Table.jpg'),
        'Placeholders': [
            image(0.2, 0.66, 0.26, 0.36, FREE, turn=(0, 0, -8), title='Soft',
                  effects=[effect('Blur', inputRadius=0.004), effect('VXSimpleShadow')]),
            image(0.48, 0.7, 0.26, 0.36, ACTION, turn=(0, 0, 5), title='Negative',
                  effects=[effect('Invert'), effect('VXSimpleShadow')]),
            image(0.78, 0.64, 0.26, 0.36, INDIVIDUAL, turn=(0, 0, -3), title='Red Only',
                  effects=[effect('VXKeepColor', inputColor=colour(0.8, 0.1, 0.1), inputIntensity=0.4),
                           effect('VXSimpleShadow')]),
            image(0.3, 0.26, 0.26, 0.36, GROUP, turn=(0, 0, 4), title='Recoloured',
                  effects=[effect('VXReplaceColor', inputColor=colour(0.2, 0.5, 0.2),
                                  inputTargetColor=colour(0.6, 0.3, 0.6), inputIntensity=0.4),
                           effect('VXSimpleShadow')]),
            image(0.64, 0.27, 0.26, 0.36, EMOTIONAL, turn=(0, 0, -6), title='Sunset Tint',
                  effects=[effect('VXGradientMultiplyFilter',
                                  inputGradient=gradient((0, 1, 0.8, 0.5, 1), (1, 0.6, 0.4, 0.8, 1)), inputAngle=90),
                           effect('VXAdjustableBlend', inputBlendName='softLight', inputIntensity=0.5),
                           effect('VXSimpleShadow')]),
            thing(CLIP, 0.2, 0.86, 0.04, 0.14, turn=10),
            thing(STAR, 0.9, 0.2, 0.1, 0.15, turn=-10),
            thing(BADGE, 0.92, 0.86, 0.09, 0.13),
        ],
        'ThemeProtected': False,
    },
    {
        'name': 'Warm Welcome',
        'title': 'Warm Welcome',
        'description': 'One large photo in a warm glow with a welcome line and a signature mark.',
        'CanvasSetting': canvas(16 / 9, 'Backgrounds/QVX-B#001#Warm Glow.jpg'),
        'Placeholders': [
            image(0.4, 0.52, 0.5, 0.74, OVERVIEW, turn=(8, -12, 2), depth=0.05, title='Welcome Photo',
                  effects=[effect('Sharpen'), effect('VXSimpleShadow')],
                  overlay=('Masks/QVX-M#003#Vignette.jpg', 'multiply', 0.5)),
            text('Welcome', 0.8, 0.56, 0.3, 0.14, font='URW Gothic', align=CENTRE, ink=colour(0.45, 0.15, 0.1),
                 turn=4),
            text('to our home', 0.8, 0.42, 0.3, 0.08, font='DejaVu Sans', align=RIGHT, ink=colour(0.45, 0.15, 0.1)),
            image(0.9, 0.08, 0.12, 0.07, OBJECT, name=LOGO, protected=True, title='Watermark'),
        ],
        'ThemeProtected': True,
    },
]


def write_package(folder, description):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'Description.plist'), 'wb') as out:
        plistlib.dump(description, out, sort_keys=True)


def package_description(template):
    description = {key: value for key, value in template.items() if key not in ('name', 'title', 'description')}
    description.update({'Description': template['description'], 'MaxImageNumber': 1, 'ToolbarOpen': True})
    return description


def strings_line(key, value):
    return '"%s" = "%s";' % (key, value.replace('"', '\\"'))


def main():
    lines = ['/* Names and descriptions of the templates, English. Written by scripts/make_templates.py. */']
    for name, ratio, text_ in BLANKS:
        write_package(os.path.join(RESOURCES, name + '.Quorvanta'),
                      {'CanvasSetting': {'aspectRatio': ratio}, 'Description': text_, 'MaxImageNumber': 1,
                       'Placeholders': [], 'ThemeProtected': False, 'ToolbarOpen': True})
        lines += [strings_line(name, name.replace(' - ', ' ')),
                  strings_line(name + '.Description', text_)]
    for template in DESIGNED:
        write_package(os.path.join(RESOURCES, 'Templates', template['name'] + '.Quorvanta'),
                      package_description(template))
        lines += [strings_line(template['name'], template['title']),
                  strings_line(template['name'] + '.Description', template['description'])]
    with open(os.path.join(RESOURCES, 'en.lproj', 'Themes.strings'), 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
