/* The export DocumentExportBenchmark times, done by libvips in one process, for
 * bench/compare_imagemagick.sh: the session's two camera photos (48 and 24 megapixels) shrunk
 * into their holders on a 4000 x 2667 canvas, each given the same eight effects (brightness,
 * black and white, a blur, a soft blur, a paper texture, a picture frame, a shadow and a
 * reflection; the large one also the package's own frame and shadow), composited and written as
 * a baseline JPEG of quality 75, as ours is.
 * Its fastest exact settings: shrink-on-load through vips_thumbnail, the integer blurs cut at
 * three sigma (min_ampl 0.01, as ours), every stage 8-bit, tiles pulled through on every core.
 *   usage: export <large photo> <medium photo> <output.jpg>
 */
#include <stdio.h>
#include <string.h>
#include <vips/vips.h>

enum { canvasWidth = 4000, canvasHeight = 2667 };

/* A holder: its centre and size as shares of the canvas, as the session's description gives them. */
typedef struct {
    double x, y, width, height;
    int packageFrame;
} Holder;

/* A cream paper texture of the given size: fine noise, softened, around a light level. */
static int paper(VipsObject *context, int width, int height, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 2);
    return vips_gaussnoise(&t[0], width, height, "mean", 232.0, "sigma", 18.0, NULL)
           || vips_cast(t[0], &t[1], VIPS_FORMAT_UCHAR, NULL)
           || vips_gaussblur(t[1], out, 1.2, "min_ampl", 0.01, NULL);
}

/* The photo with the catalogue's colour, blur and texture effects, as 8-bit sRGB. */
static int coloured(VipsObject *context, VipsImage *photo, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 9);
    const double sigma = 0.01 * (photo->Xsize > photo->Ysize ? photo->Xsize : photo->Ysize);
    /* Brightness: half a stop, on the encoded values; then black and white, dimmed a little. */
    return vips_linear1(photo, &t[0], 1.26, 0.0, "uchar", TRUE, NULL)
           || vips_colourspace(t[0], &t[1], VIPS_INTERPRETATION_B_W, NULL)
           || vips_linear1(t[1], &t[2], 0.9, 0.0, "uchar", TRUE, NULL)
           /* The blur, then the soft blur kept inside the picture. */
           || vips_gaussblur(t[2], &t[3], sigma, "min_ampl", 0.01, NULL)
           || vips_gaussblur(t[3], &t[4], sigma, "min_ampl", 0.01, NULL)
           /* The texture multiplied in. */
           || paper(context, photo->Xsize, photo->Ysize, &t[5])
           || vips_multiply(t[4], t[5], &t[6], NULL)
           || vips_linear1(t[6], &t[7], 1.0 / 255, 0.0, "uchar", TRUE, NULL)
           || vips_copy(t[7], &t[8], "interpretation", VIPS_INTERPRETATION_B_W, NULL)
           || vips_colourspace(t[8], out, VIPS_INTERPRETATION_sRGB, NULL);
}

/* The picture in a frame of the given width, with an opaque alpha band. */
static int framed(VipsObject *context, VipsImage *picture, int border, const double *colour, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 1);
    VipsArrayDouble *background = vips_array_double_new(colour, 3);
    const int failed = vips_embed(picture, &t[0], border, border, picture->Xsize + 2 * border,
                                  picture->Ysize + 2 * border, "extend", VIPS_EXTEND_BACKGROUND, "background",
                                  background, NULL)
                       || vips_addalpha(t[0], out, NULL);
    vips_area_unref(VIPS_AREA(background));
    return failed;
}

/* The picture's shadow: black at 75 %, its alpha blurred by sigma, the margin given on every side. */
static int shadow(VipsObject *context, VipsImage *picture, double sigma, int margin, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 7);
    const int width = picture->Xsize + 2 * margin, height = picture->Ysize + 2 * margin;
    return vips_extract_band(picture, &t[0], 3, NULL)
           || vips_embed(t[0], &t[1], margin, margin, width, height, NULL)
           || vips_gaussblur(t[1], &t[2], sigma, "min_ampl", 0.01, NULL)
           || vips_linear1(t[2], &t[3], 0.75, 0.0, "uchar", TRUE, NULL)
           || vips_black(&t[4], width, height, "bands", 3, NULL)
           || vips_cast(t[4], &t[5], VIPS_FORMAT_UCHAR, NULL)
           || vips_bandjoin2(t[5], t[3], &t[6], NULL)
           || vips_copy(t[6], out, "interpretation", VIPS_INTERPRETATION_sRGB, NULL);
}

/* The picture's reflection: its lowest third turned over, its alpha fading from 40 % to nothing. */
static int reflection(VipsObject *context, VipsImage *picture, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 11);
    const int width = picture->Xsize, rows = picture->Ysize / 3;
    return vips_extract_area(picture, &t[0], 0, picture->Ysize - rows, width, rows, NULL)
           || vips_flip(t[0], &t[1], VIPS_DIRECTION_VERTICAL, NULL)
           || vips_grey(&t[2], rows, 1, "uchar", TRUE, NULL)
           || vips_rot(t[2], &t[3], VIPS_ANGLE_D90, NULL)
           || vips_linear1(t[3], &t[4], -0.4 / 255, 0.4, NULL)
           || vips_embed(t[4], &t[5], 0, 0, width, rows, "extend", VIPS_EXTEND_COPY, NULL)
           || vips_extract_band(t[1], &t[6], 3, NULL)
           || vips_multiply(t[6], t[5], &t[7], NULL)
           || vips_cast(t[7], &t[8], VIPS_FORMAT_UCHAR, NULL)
           || vips_extract_band(t[1], &t[9], 0, "n", 3, NULL)
           || vips_bandjoin2(t[9], t[8], &t[10], NULL)
           || vips_copy(t[10], out, "interpretation", VIPS_INTERPRETATION_sRGB, NULL);
}

/* Adds the holder's layers (shadows, picture, reflection) to the composite's inputs. */
static int addHolder(VipsObject *context, const char *path, const Holder *holder, VipsImage **inputs, int *x, int *y,
                     int *count)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 6);
    const int width = (int) (holder->width * canvasWidth), height = (int) (holder->height * canvasHeight);
    const int left = (int) (holder->x * canvasWidth) - width / 2, top = (int) ((1 - holder->y) * canvasHeight) - height / 2;
    const int border = width / 25, frame = holder->packageFrame ? width / 15 : 0;
    const double sigma = width / 100.0;
    const int margin = (int) (3 * sigma) + 1, offset = width / 100;
    const double white[3] = {245, 240, 230}, wood[3] = {138, 106, 74};
    if (vips_thumbnail(path, &t[0], width, "height", height, "crop", VIPS_INTERESTING_CENTRE, NULL)
        || coloured(context, t[0], &t[1])
        || framed(context, t[1], border, white, &t[2]))
        return -1;
    VipsImage *picture = t[2];
    if (frame) {
        VipsImage **f = (VipsImage **) vips_object_local_array(context, 2);
        if (vips_extract_band(picture, &f[0], 0, "n", 3, NULL) || framed(context, f[0], frame, wood, &f[1]))
            return -1;
        picture = f[1];
    }
    const int pictureLeft = left - border - frame, pictureTop = top - border - frame;
    for (int n = 0; n <= holder->packageFrame; ++n) {
        if (shadow(context, picture, sigma, margin, &t[3 + n]))
            return -1;
        inputs[*count] = t[3 + n];
        x[*count] = pictureLeft - margin + offset;
        y[*count] = pictureTop - margin + offset;
        ++*count;
    }
    if (reflection(context, picture, &t[5]))
        return -1;
    inputs[*count] = picture;
    x[*count] = pictureLeft;
    y[*count] = pictureTop;
    ++*count;
    inputs[*count] = t[5];
    x[*count] = pictureLeft;
    y[*count] = pictureTop + picture->Ysize + 8;
    ++*count;
    return 0;
}

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(NULL);
    if (argc != 4) {
        fprintf(stderr, "usage: %s <large photo> <medium photo> <output.jpg>\n", argv[0]);
        return 2;
    }
    const Holder holders[2] = {{0.35, 0.5, 0.5, 0.6, 1}, {0.7, 0.45, 0.4, 0.4, 0}};
    enum { most = 1 + 2 * 4 };
    VipsObject *context = VIPS_OBJECT(vips_image_new());
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 5);
    VipsImage *inputs[most];
    int x[most], y[most], modes[most], count = 1;
    if (vips_black(&t[0], canvasWidth, canvasHeight, "bands", 4, NULL)
        || vips_linear(t[0], &t[1], (double[]){0, 0, 0, 0}, (double[]){255, 255, 255, 255}, 4, "uchar", TRUE, NULL)
        || vips_copy(t[1], &t[4], "interpretation", VIPS_INTERPRETATION_sRGB, NULL))
        vips_error_exit(NULL);
    inputs[0] = t[4];
    for (int n = 0; n < 2; ++n)
        if (addHolder(context, argv[1 + n], &holders[n], inputs, x, y, &count))
            vips_error_exit(NULL);
    for (int n = 0; n < count - 1; ++n)
        modes[n] = VIPS_BLEND_MODE_OVER;
    VipsArrayInt *xs = vips_array_int_new(x + 1, count - 1), *ys = vips_array_int_new(y + 1, count - 1);
    const int failed = vips_composite(inputs, &t[2], count, modes, "x", xs, "y", ys, NULL)
                       || vips_extract_band(t[2], &t[3], 0, "n", 3, NULL)
                       || vips_jpegsave(t[3], argv[3], "Q", 75, NULL);
    vips_area_unref(VIPS_AREA(xs));
    vips_area_unref(VIPS_AREA(ys));
    if (failed)
        vips_error_exit(NULL);
    g_object_unref(context);
    vips_shutdown();
    return 0;
}
