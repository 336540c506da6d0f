<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Data inválida</source>
        <translation>Fecha inválida</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo ya existe. 
¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
    <message>
        <source>Exportação concluída! 
Deseja visualizar a planilha?</source>
        <translation>¡Exportación finalizada! 
¿Desea abrir la hoja de cálculo?</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor verifique si está instalado el programa: Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.
¡Verifique si alguno de estos programas está instalado!</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se informó la ruta para guardar el archivo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Não há consulta para exportar.</source>
        <translation>No hay consulta para exportar.</translation>
    </message>
    <message>
        <source>Não há relatório para exportar.</source>
        <translation>No hay informe para exportar.</translation>
    </message>
    <message>
        <source>O ano do campo &quot;%1&quot; deve estar entre %2 e %3.</source>
        <translation>El año del campo &quot;%1&quot; debe estar entre %2 y %3.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>S&amp;alvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un Título&gt;</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Mostrar el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Não foi possível exibir a mensagem do erro.

%1

Erro original:
%2</source>
        <translation>No fue posible mostrar el mensaje del error.

%1

Error original:
%2</translation>
    </message>
</context>
<context>
    <name>rpt::Viewer</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Página %1 de ...</source>
        <translation>Página %1 de ...</translation>
    </message>
</context>
<context>
    <name>rpt::Report</name>
    <message>
        <source>Gerando o relatório...</source>
        <translation>Generando el informe...</translation>
    </message>
    <message>
        <source>A impressora é usada pelo comando de impressão da janela, não pelo relatório.</source>
        <translation>La impresora la usa el comando de impresión de la ventana, no el informe.</translation>
    </message>
    <message>
        <source>Informe o nome do arquivo do relatório.</source>
        <translation>Indique el nombre del archivo del informe.</translation>
    </message>
    <message>
        <source>Dispositivo de impressão desconhecido: %1</source>
        <translation>Dispositivo de impresión desconocido: %1</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão em &quot;%1&quot;.</source>
        <translation>No fue posible iniciar la impresión en &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>No fue posible guardar el archivo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Nenhuma das páginas escolhidas existe no relatório, que tem %1 página(s).</source>
        <translation>Ninguna de las páginas elegidas existe en el informe, que tiene %1 página(s).</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo temporário da impressão em &quot;%1&quot;: %2</source>
        <translation>No se pudo crear el archivo temporal de la impresión en &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Informe o nome do arquivo da impressão.</source>
        <translation>Indique el nombre del archivo de la impresión.</translation>
    </message>
    <message>
        <source>A impressora &quot;%1&quot; não existe mais no servidor de impressão.</source>
        <translation>La impresora &quot;%1&quot; ya no existe en el servidor de impresión.</translation>
    </message>
    <message>
        <source>arquivo temporário da impressão</source>
        <translation>archivo temporal de la impresión</translation>
    </message>
    <message>
        <source>Não foi possível ler as páginas do relatório guardadas na pasta temporária &quot;%1&quot;: %2</source>
        <translation>No se pudieron leer las páginas del informe guardadas en la carpeta temporal &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Não foi possível guardar as páginas do relatório na pasta temporária &quot;%1&quot;: %2</source>
        <translation>No se pudieron guardar las páginas del informe en la carpeta temporal &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Uma página do relatório guardada na pasta temporária não pôde ser lida.</source>
        <translation>No se pudo leer una página del informe guardada en la carpeta temporal.</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Aguarde</source>
        <translation>Espere</translation>
    </message>
    <message>
        <source>Aguarde...</source>
        <translation>Espere...</translation>
    </message>
    <message>
        <source>Cancelando...</source>
        <translation>Cancelando...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Exportando: linha %L1 de %L2</source>
        <translation>Exportando: fila %L1 de %L2</translation>
    </message>
    <message>
        <source>Imprimindo: página %L1 de %L2</source>
        <translation>Imprimiendo: página %L1 de %L2</translation>
    </message>
    <message>
        <source>Lendo os dados: %L1 linhas lidas</source>
        <translation>Leyendo los datos: %L1 filas leídas</translation>
    </message>
    <message>
        <source>Preparando as páginas: linha %L1 de %L2</source>
        <translation>Preparando las páginas: fila %L1 de %L2</translation>
    </message>
    <message>
        <source>Imprimindo: página %L1</source>
        <translation>Imprimiendo: página %L1</translation>
    </message>
</context>
<!-- The preview's find and zoom, the export dialog's folder check, the progress window, printing without a printer. -->
<context>
    <name>TF_Preview</name>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Localizar um texto nas páginas (F3: próxima, Shift+F3: anterior)</source>
        <translation>Buscar un texto en las páginas (F3: siguiente, Mayús+F3: anterior)</translation>
    </message>
    <message>
        <source>Localizar ...</source>
        <translation>Buscar ...</translation>
    </message>
    <message>
        <source>Localizar próxima</source>
        <translation>Buscar siguiente</translation>
    </message>
    <message>
        <source>Localizar anterior</source>
        <translation>Buscar anterior</translation>
    </message>
    <message>
        <source>Ampliar</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Reduzir</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Tamanho normal</source>
        <translation>Tamaño normal</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_Preview</name>
    <message>
        <source>Texto não encontrado: &quot;%1&quot;</source>
        <translation>Texto no encontrado: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Executando a consulta...</source>
        <translation>Ejecutando la consulta...</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_RelatorioExportar</name>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Libro de Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Não é possível gravar na pasta &quot;%1&quot;. Verifique se ela existe e se você tem permissão para gravar nela.</source>
        <translation>No es posible guardar en la carpeta &quot;%1&quot;. Verifique que exista y que usted tenga permiso para guardar en ella.</translation>
    </message>
</context>
<context>
    <name>rpt::Report</name>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;.</source>
        <translation>No fue posible guardar el archivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.</source>
        <translation>No hay ninguna impresora instalada. Elija imprimir en un archivo PDF.</translation>
    </message>
</context>
<!-- A report whose rows were taken away while it was laid out or exported. -->
<context>
    <name>report_framework::QueryPipeline</name>
    <message>
        <source>O relatório não pôde ser concluído: a leitura dos dados foi interrompida.</source>
        <translation>No se pudo concluir el informe: la lectura de los datos fue interrumpida.</translation>
    </message>
</context>
<!-- The ABT050 window's filters and messages, the search dialogs, the accounting window, the titles of the messages. -->
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso concluido ::.</translation>
    </message>
    <message>
        <source>ABT050 - Relatório de Saldo Disponível por Vencimento</source>
        <translation>ABT050 - Informe de Saldo Disponible por Vencimiento</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Opções</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Detallado</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Resumido</translation>
    </message>
    <message>
        <source>Data inicial do período</source>
        <translation>Fecha inicial del período</translation>
    </message>
    <message>
        <source>Data final do período</source>
        <translation>Fecha final del período</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha y hora del servidor son muy diferentes de las de este equipo.</translation>
    </message>
    <message>
        <source>Atenção! A Data Inicial não pode ser maior que a Data Final</source>
        <translation>¡Atención! La fecha inicial no puede ser posterior a la fecha final</translation>
    </message>
    <message>
        <source>Não há dados para a Impressão do Relatório! </source>
        <translation>¡No hay datos para imprimir el informe!</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Busca el texto en cualquier parte del campo</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Busca el texto al comienzo del campo</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Busca el texto al final del campo</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
</context>
<context>
    <name>controls::TDBGrid</name>
    <message>
        <source>&lt;Nenhum registro para exibir&gt;</source>
        <translation>&lt;No hay registros para mostrar&gt;</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Gravando o arquivo...</source>
        <translation>Guardando el archivo...</translation>
    </message>
</context>
<context>
    <name>report_framework::imprimir</name>
    <message>
        <source>&quot;%1&quot; não é uma lista de páginas. Separe as páginas e os intervalos por vírgulas, como em 1,3-5,8.</source>
        <translation>&quot;%1&quot; no es una lista de páginas. Separe las páginas y los intervalos con comas, como en 1,3-5,8.</translation>
    </message>
    <message>
        <source>O relatório foi enviado à impressora &quot;%1&quot;, mas a fila dela está parada: ele aguarda na fila e só será impresso quando a fila for reativada.</source>
        <translation>El informe se envió a la impresora &quot;%1&quot;, pero su cola está detenida: espera en la cola y solo se imprimirá cuando la cola se reactive.</translation>
    </message>
    <message>
        <source>Situação da impressora: %1</source>
        <translation>Estado de la impresora: %1</translation>
    </message>
    <message>
        <source>O relatório foi gravado no arquivo &quot;%1&quot;.</source>
        <translation>El informe se guardó en el archivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O relatório não foi impresso.</source>
        <translation>El informe no se imprimió.</translation>
    </message>
</context>
<context>
    <name>rpt::PrintQueue</name>
    <message>
        <source>A impressora &quot;%1&quot; não existe mais no servidor de impressão.</source>
        <translation>La impresora &quot;%1&quot; ya no existe en el servidor de impresión.</translation>
    </message>
    <message>
        <source>A impressora &quot;%1&quot; recusou o relatório: %2</source>
        <translation>La impresora &quot;%1&quot; rechazó el informe: %2</translation>
    </message>
    <message>
        <source>o servidor de impressão cancelou o trabalho %1.</source>
        <translation>el servidor de impresión canceló el trabajo %1.</translation>
    </message>
</context>
</TS>
