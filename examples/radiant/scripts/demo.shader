// Demonstration shaders for the Q3Radiant stand-in's game folder.

textures/demo/red
{
	{
		map textures/demo/red.tga
		rgbGen identity
	}
}

textures/demo/bricks
{
	qer_editorimage textures/demo/bricks.tga
	{
		map textures/demo/bricks.tga
		rgbGen identity
	}
	{
		map textures/demo/glow.tga
		blendFunc add
		rgbGen identity
	}
}

textures/demo/plainbricks
{
	qer_editorimage textures/demo/bricks.tga
	{
		map textures/demo/bricks.tga
		rgbGen identity
	}
}

textures/demo/pulse
{
	qer_editorimage textures/demo/green.tga
	{
		map $lightmap
		rgbGen identity
	}
	{
		map textures/demo/green.tga
		blendFunc filter
		rgbGen wave sin 0.5 0.5 0 1
	}
}

textures/demo/flash
{
	{
		animMap 2 textures/demo/red.tga textures/demo/blue.tga
		rgbGen identity
	}
}

textures/demo/scroll
{
	{
		map textures/demo/bricks.tga
		tcMod scroll 0.5 0
	}
}
